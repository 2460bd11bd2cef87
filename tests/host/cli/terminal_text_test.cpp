// What a terminal is shown of a name that holds control characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/cli/terminal_text.h"
#include "tests/support/scoped_temp_folder.h"

namespace host {
namespace {

TEST(TerminalTextTest, ControlCharactersAreShownAsEscapes) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      // C0: ESC, BEL, NUL, the letters C knows, the rest in octal.
      {"a\033]0;title\007b", "a\\033]0;title\\ab"},
      {std::string("x\0y", 3), "x\\000y"},
      {"\b\f\r\v", "\\b\\f\\r\\v"},
      {"\001\037", "\\001\\037"},
      // Line ends and tabs are the messages' own.
      {"one\ntwo\tthree", "one\ntwo\tthree"},
      {"\x7f", "\\177"},
      // C1 in UTF-8 (U+0080, U+009B, U+009F): both bytes.
      {"a\xc2\x80z", "a\\302\\200z"},
      {"\xc2\x9b"
       "2J",
       "\\302\\2332J"},
      {"\xc2\x9f", "\\302\\237"},
      // Valid UTF-8 around them is kept: U+00A0, é, €, 😀.
      {"\xc2\xa0\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc2\xa0\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      // Invalid bytes go as they are: a lone C1 byte, a cut sequence, 0xFF.
      {"\x9b"
       "2J",
       "\x9b"
       "2J"},
      {"end\xc2", "end\xc2"},
      {"\xff\xfe", "\xff\xfe"},
      {"C:\\Users\\a.pdf", "C:\\Users\\a.pdf"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleControls(c.text), c.shown) << c.shown;
}

// Into a file the bytes stay as they are.
TEST(TerminalTextTest, AFileGetsTheBytes) {
  testing_support::ScopedTempFolder temp;
  const std::string path = (temp.path() / "out.txt").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(IsTerminal(file));
  PrintLine(file, "cannot open 'a\033[2Jb'");
  std::fclose(file);
  file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char buffer[64] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  EXPECT_EQ(std::string(buffer, n), "cannot open 'a\033[2Jb'\n");
}

}  // namespace
}  // namespace host
