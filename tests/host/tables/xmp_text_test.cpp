/*
 * Checks XmpToEightBit, which turns an XMP packet into 8-bit UTF-8 text with no NUL bytes. The
 * packet may be UTF-16 or UTF-32 in either byte order, with or without a leading mark, or already
 * 8-bit. Utf16 and Utf32 build the wide packets byte by byte from literals, so every byte order
 * can be produced. Broken wide text is replaced with U+FFFD rather than cut short.
 */
#include "host/tables/xmp_text.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Writes each UTF-16 unit as two bytes, high byte first when bigEndian. For example 'é' (0x00E9)
// gives 00 E9 big-endian and E9 00 little-endian. An emoji arrives already split into two
// surrogate units.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// Each code point takes four bytes. The shift runs 24, 16, 8, 0 big-endian and 0, 8, 16, 24
// little-endian, so U+1F600 gives 00 01 F6 00 or 00 F6 01 00.
std::string Utf32(std::u32string_view text, bool bigEndian) {
  std::string out;
  for (char32_t c : text) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      out += static_cast<char>((c >> shift) & 0xFF);
    }
  }
  return out;
}

TEST(XmpTextTest, WidePacketsBecomeUtf8ByMarkOrByTheirZeroBytes) {
  const std::string utf8 = "<x a='caf\xC3\xA9 \xF0\x9F\x98\x80'/>";
  const std::u16string u16 = u"<x a='caf\u00E9 \U0001F600'/>";
  const std::u32string u32 = U"<x a='caf\u00E9 \U0001F600'/>";
  struct Case {
    const char* what;
    std::string packet;
  };
  const Case cases[] = {
      {"UTF-16LE with mark", "\xFF\xFE" + Utf16(u16, false)},
      {"UTF-16BE with mark", "\xFE\xFF" + Utf16(u16, true)},
      {"UTF-16LE without mark", Utf16(u16, false)},
      {"UTF-16BE without mark", Utf16(u16, true)},
      {"UTF-32LE with mark", std::string("\xFF\xFE\0\0", 4) + Utf32(u32, false)},
      {"UTF-32BE with mark", std::string("\0\0\xFE\xFF", 4) + Utf32(u32, true)},
      {"UTF-32LE without mark", Utf32(u32, false)},
      {"UTF-32BE without mark", Utf32(u32, true)},
      {"8-bit", utf8},
  };
  for (const Case& c : cases) EXPECT_EQ(XmpToEightBit(c.packet), utf8) << c.what;
  // With no mark, a packet whose first bytes are a newline and a space (00 0A 00 20) must still be
  // taken as wide text.
  EXPECT_EQ(XmpToEightBit(Utf16(u"\n <x/>", true)), "\n <x/>") << "led by blanks";
}

TEST(XmpTextTest, TheResultHasNoNul) {
  // The 12 bytes hold four NULs, inside the text as well as after it, and all of them are dropped.
  EXPECT_EQ(XmpToEightBit(std::string("<a>\0b\0</a>\0\0", 12)), "<a>b</a>");
  EXPECT_EQ(XmpToEightBit(Utf16(std::u16string(u"<a>\0b</a>", 9), false)), "<a>b</a>");
}

TEST(XmpTextTest, BrokenWideTextIsReplacedNotCut) {
  // An unpaired surrogate, then a stray last byte.
  const std::string packet =
      "\xFF\xFE" + Utf16(u"<a>", false) + std::string("\x00\xD8", 2) + Utf16(u"b</a>", false) + "x";
  // The lone surrogate D800 becomes EF BF BD and the text goes on after it. The trailing 'x' has
  // no partner byte and leaves nothing.
  EXPECT_EQ(XmpToEightBit(packet),
            "<a>\xEF\xBF\xBD"
            "b</a>");
  EXPECT_EQ(XmpToEightBit(""), "");
}

}  // namespace
}  // namespace host
