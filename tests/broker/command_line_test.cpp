#include "broker/command_line.h"

#include <gtest/gtest.h>

namespace broker {
namespace {

struct ParseCase {
  std::u16string_view line;
  bool ok;
  std::u16string_view pipeName;
  int32_t processId;
};

TEST(ParseCommandLineTest, Table) {
  const ParseCase cases[] = {
      {u"VantrelBroker.exe --ipc=abc --proc=1234", true, u"\\\\.\\pipe\\abc", 1234},
      {u"x --ipc=my pipe --proc=7", true, u"\\\\.\\pipe\\my pipe", 7},  // spaces kept
      {u"x --ipc= --proc=7", true, u"\\\\.\\pipe\\", 7},                // empty value allowed
      {u"x --ipc=a --proc=12abc", true, u"\\\\.\\pipe\\a", 12},         // atoi stops at letters
      {u"x --ipc=a --proc=", true, u"\\\\.\\pipe\\a", 0},
      {u"x --ipc=a --proc=  -5", true, u"\\\\.\\pipe\\a", -5},
      {u"x --ipc=a --proc=99999999999", true, u"\\\\.\\pipe\\a", 2147483647},
      {u"x --ipc=a --ipc=b --proc=1", true, u"\\\\.\\pipe\\a --ipc=b", 1},  // first marker wins
      {u"x --ipc=a --proc=1 --proc=2", true, u"\\\\.\\pipe\\a", 1},         // number stops at the space
      {u"x --proc=1 --ipc=a", false, u"", 0},                               // wrong order
      {u"x --IPC=a --proc=1", false, u"", 0},                               // case-sensitive
      {u"x --ipc=a", false, u"", 0},
      {u"x--ipc=a --proc=1", false, u"", 0},  // marker needs its leading space
      {u"", false, u"", 0},
      {u"abcdef", false, u"", 0},  // shorter than 7
      {u" --ipc=", false, u"", 0},
      {u" --ipc=--proc=", false, u"", 0},  // fewer than 8 characters after the value start
      {u" --ipc= --proc=", true, u"\\\\.\\pipe\\", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    const auto parsed = ParseCommandLine(c.line);
    ASSERT_EQ(parsed.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(parsed->pipeName, c.pipeName);
      EXPECT_EQ(parsed->processId, c.processId);
    }
  }
}

TEST(WideAtoiTest, FollowsTheRuntimeRules) {
  EXPECT_EQ(WideAtoi(u""), 0);
  EXPECT_EQ(WideAtoi(u"abc"), 0);
  EXPECT_EQ(WideAtoi(u" \t\n+42x"), 42);
  EXPECT_EQ(WideAtoi(u"-2147483648"), -2147483647 - 1);
  EXPECT_EQ(WideAtoi(u"-99999999999999999999"), -2147483647 - 1);
  EXPECT_EQ(WideAtoi(u"2147483647"), 2147483647);
  EXPECT_EQ(WideAtoi(u"--1"), 0);
}

}  // namespace
}  // namespace broker
