// The forms a report gives a path's bytes.
#include "host/reports/text_forms.h"

#include <gtest/gtest.h>

namespace reports {
namespace {

TEST(TextFormsTest, TellsWellFormedUtf8) {
  struct Case {
    std::string bytes;
    bool valid;
    std::string lossy;
  };
  const Case cases[] = {
      {"", true, ""},
      {"/docs/plain.pdf", true, "/docs/plain.pdf"},
      {"/d\xC3\xA9j\xC3\xA0/\xE6\x96\x87.pdf", true, "/d\xC3\xA9j\xC3\xA0/\xE6\x96\x87.pdf"},
      {"\xF0\x9F\x93\x84.pdf", true, "\xF0\x9F\x93\x84.pdf"},
      // Latin-1 bytes, as a file named on another system might carry.
      {"/caf\xE9.pdf", false, "/caf\xEF\xBF\xBD.pdf"},
      {"\xFF\xFE", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      // Overlong slash, an encoded surrogate, beyond U+10FFFF, a cut sequence.
      {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a\xE6\x96", false, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(Utf8Lossy(c.bytes), c.lossy) << c.bytes;
    EXPECT_TRUE(IsValidUtf8(Utf8Lossy(c.bytes)));
  }
}

TEST(TextFormsTest, Base64AsRfc4648) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"/caf\xE9\xFF", "L2NhZun/"},
  };
  for (const auto& [bytes, encoded] : cases) EXPECT_EQ(Base64(bytes), encoded) << bytes;
}

}  // namespace
}  // namespace reports
