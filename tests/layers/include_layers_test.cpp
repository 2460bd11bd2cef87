// The product's #include lines keep the layer table: arrows point down only.
#include "tests/layers/include_layers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/scoped_temp_folder.h"

namespace includelayers {
namespace {

namespace fs = std::filesystem;

std::string Describe(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& v : violations) text += v.where + ": " + v.what + "\n";
  return text;
}

TEST(IncludeLayersTest, TheProductKeepsTheLayerTable) {
  const std::vector<Violation> violations = CheckTree(VERILUNE_SOURCE_DIR);
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

class IncludeLayersTreeTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    const fs::path path = temp_.path() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<Violation> Check() { return CheckTree(temp_.path()); }

  testing_support::ScopedTempFolder temp_;
};

TEST_F(IncludeLayersTreeTest, AllowsEachLayerWhatLiesBelowIt) {
  Write("platform/a.h", "#include <string>\n#include \"platform/b.h\"\n");
  Write("ipc/a.h", "#include \"platform/a.h\"\n");
  Write("broker/a.cpp", "#include \"ipc/a.h\"\n#include \"platform/posix/c.h\"\n");
  Write("plugin/shell/a.cpp", "#include \"plugin/doccheck/a.h\"\n#include \"ipc/a.h\"\n");
  Write("host/a.cpp", "  #  include \"host/cli/a.h\"\n#include \"ipc/a.h\"\n#include \"platform/a.h\"\n");
  Write("contract/a.h", "#include <string_view>\n#include \"contract/b.h\"\n");
  Write("plugin/shell/b.cpp", "#include \"contract/a.h\"\n");
  Write("host/cli/a.cpp",
        "#include \"host/reports/a.h\"\n#include \"host/app/a.h\"\n#include \"contract/a.h\"\n");
  Write("host/gui/qt/a.cpp",
        "#include \"host/gui/a.h\"\n#include \"host/app/a.h\"\n#include \"host/reports/a.h\"\n");
  Write("host/reports/a.cpp", "#include \"host/app/a.h\"\n");
  Write("host/app/a.cpp",
        "#include \"host/tables/a.h\"\n#include \"host/qpdf/a.h\"\n#include \"host/confine/a.h\"\n"
        "#include \"host/model/a.h\"\n");
  Write("host/tables/a.cpp", "#include \"host/model/a.h\"\n");
  Write("host/qpdf/a.cpp", "#include \"host/model/a.h\"\n#include <qpdf/QPDF.hh>\n");
  const std::vector<Violation> violations = Check();
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

TEST_F(IncludeLayersTreeTest, FindsEachForbiddenInclude) {
  struct Case {
    const char* file;
    const char* include;
  };
  for (const Case& c : {Case{"plugin/shell/a.cpp", "host/app/plugin_host.h"},
                        Case{"plugin/sandbox/a.cpp", "broker/allowlist.h"},
                        Case{"broker/a.cpp", "plugin/sandbox/b.h"},
                        Case{"ipc/a.h", "broker/b.h"},
                        Case{"ipc/a.cpp", "plugin/b.h"},
                        Case{"platform/ui/a.h", "ipc/codec.h"},
                        Case{"platform/a.cpp", "host/b.h"},
                        Case{"host/a.cpp", "broker/b.h"},
                        Case{"host/cli/a.cpp", "plugin/shell/b.h"},
                        Case{"plugin/a.cpp", "tests/b.h"},
                        Case{"host/a.cpp", "b.h"},
                        Case{"broker/a.cpp", "contract/b.h"},
                        Case{"ipc/a.cpp", "contract/b.h"},
                        Case{"platform/a.cpp", "contract/b.h"},
                        Case{"contract/a.h", "platform/b.h"},
                        Case{"contract/a.h", "plugin/doccheck/b.h"},
                        Case{"contract/a.h", "host/app/b.h"},
                        Case{"host/gui/a.cpp", "host/cli/b.h"},
                        Case{"host/gui/win/a.cpp", "host/cli/b.h"},
                        Case{"host/app/a.cpp", "host/gui/b.h"},
                        Case{"host/app/a.cpp", "host/cli/b.h"},
                        Case{"host/app/a.cpp", "host/reports/b.h"},
                        Case{"host/reports/a.cpp", "host/cli/b.h"},
                        Case{"host/reports/a.cpp", "host/gui/b.h"},
                        Case{"host/tables/a.cpp", "host/app/b.h"},
                        Case{"host/tables/a.cpp", "host/confine/b.h"},
                        Case{"host/qpdf/a.cpp", "host/tables/b.h"},
                        Case{"host/confine/a.cpp", "host/app/b.h"},
                        Case{"host/model/a.h", "host/qpdf/b.h"},
                        Case{"host/cli/a.cpp", "host/b.h"},
                        Case{"host/app/a.cpp", "host/extra/b.h"}}) {
    testing_support::ScopedTempFolder tree;
    const fs::path path = tree.path() / c.file;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "// x\n#include \"" << c.include << "\"\n";
    const std::vector<Violation> violations = CheckTree(tree.path());
    ASSERT_EQ(violations.size(), 1u) << c.file << " " << c.include << "\n" << Describe(violations);
    EXPECT_EQ(violations[0].where, std::string(c.file) + ":2");
  }
}

// The standard library's headers name no folder and no file type.
TEST_F(IncludeLayersTreeTest, KeepsTheContractToTheStandardLibrary) {
  Write("contract/a.h", "#include <cstdint>\n#include <qpdf/QPDF.hh>\n#include <windows.h>\n");
  const std::vector<Violation> violations = Check();
  ASSERT_EQ(violations.size(), 2u) << Describe(violations);
  EXPECT_EQ(violations[0].where, "contract/a.h:2");
  EXPECT_EQ(violations[1].where, "contract/a.h:3");
}

TEST_F(IncludeLayersTreeTest, FindsAHostFileOutsideItsFloors) {
  Write("host/extra/a.cpp", "#include \"host/app/a.h\"\n");
  Write("host/verilune_main.cpp", "#include \"host/app/a.h\"\n");
  const std::vector<Violation> violations = Check();
  ASSERT_EQ(violations.size(), 1u) << Describe(violations);
  EXPECT_EQ(violations[0].where, "host/extra/a.cpp");
}

TEST_F(IncludeLayersTreeTest, FindsAFolderCycleInsideALayer) {
  Write("plugin/shell/a.cpp", "#include \"plugin/resources/b.h\"\n");
  Write("plugin/resources/b.cpp", "#include \"plugin/doccheck/c.h\"\n");
  Write("plugin/doccheck/c.cpp", "#include \"plugin/shell/a.h\"\n");
  const std::vector<Violation> violations = Check();
  ASSERT_EQ(violations.size(), 1u) << Describe(violations);
  EXPECT_EQ(violations[0].where, "plugin/doccheck -> plugin/shell -> plugin/resources -> plugin/doccheck");
}

}  // namespace
}  // namespace includelayers
