#include "platform/utf.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UtfTest, RoundTripsWellFormedText) {
  const std::u16string wide = u"a\u00e9\u20ac\U0001F600z";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(wide)), wide);
  EXPECT_EQ(Utf16ToUtf8(wide), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
  EXPECT_EQ(Utf8ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(UtfTest, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::u16string out;
  };
  const Case cases[] = {
      {"\xff", u"\uFFFD"},
      {"\xc0\xaf", u"\uFFFD\uFFFD"},                      // overlong lead byte
      {"\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xe2\x82", u"\uFFFD"},                            // truncated sequence is one maximal subpart
      {"\xe2\x82x", u"\uFFFDx"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in.size();
}

TEST(UtfTest, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xef\xbf\xbd");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDC00}, u'a'}),
            "\xef\xbf\xbd"
            "a");
}

TEST(UtfTest, AppendedCodePointsOutsideUnicodeOrSurrogatesBecomeReplacementCharacters) {
  struct Case {
    char32_t codePoint;
    std::string utf8;
  };
  const Case cases[] = {
      {0x41, "A"},
      {0x7FF, "\xdf\xbf"},
      {0xFFFF, "\xef\xbf\xbf"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
      {0xD800, "\xef\xbf\xbd"},
      {0xDFFF, "\xef\xbf\xbd"},
      {0x110000, "\xef\xbf\xbd"},
      {0xFFFFFFFF, "\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    AppendUtf8(out, c.codePoint);
    EXPECT_EQ(out, "x" + c.utf8) << static_cast<unsigned long>(c.codePoint);
  }
}

}  // namespace
}  // namespace platform
