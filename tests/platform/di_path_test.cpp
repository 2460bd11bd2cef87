#include "platform/di_path.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DIPathTest, WindowsPathsTakeTheDeviceIndependentFormAndBack) {
  struct Case {
    const char* windows;
    const char* di;
  };
  const Case cases[] = {{"C:\\Docs\\x.pdf", "/C/Docs/x.pdf"},
                        {"d:\\a b\\", "/d/a b/"},
                        {"C:", "/C"},
                        {"C:x.pdf", "/Cx.pdf"},
                        {"\\\\server\\share\\x", "//server/share/x"},
                        {"Docs\\x.pdf", "Docs/x.pdf"},
                        {"x", "x"},
                        {"", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(DIPathFromWindowsPath(c.windows), c.di) << c.windows;
  }
  EXPECT_EQ(WindowsPathFromDIPath("/C/Docs/x.pdf"), "C:\\Docs\\x.pdf");
  EXPECT_EQ(WindowsPathFromDIPath("/d/a b/"), "d:\\a b\\");
  EXPECT_EQ(WindowsPathFromDIPath("//server/share/x"), "\\\\server\\share\\x");
  EXPECT_EQ(WindowsPathFromDIPath(""), "");
  EXPECT_EQ(WindowsPathFromDIPath(nullptr), "");
}

}  // namespace
}  // namespace platform
