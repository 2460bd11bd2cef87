#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/support/registry_fixture.h"

namespace platform::registry {
namespace {

using testing_support::kRegBinary;
using testing_support::kRegDword;
using testing_support::kRegExpandSz;
using testing_support::kRegSz;
using testing_support::SetRawValue;
using testing_support::Utf16Bytes;

class RegistryReadTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(testing_support::RemoveRawTree(kCurrentUser, key_)); }

  testing_support::RegistrySandbox sandbox_;
  const std::u16string key_ = u"Software\\Vantrel\\RegistryReadTest" + testing_support::RandomHex8();
};

// Whatever the stored bytes, the text ends at the first U+0000 or at the last
// whole unit, and a trailing half unit is dropped.
TEST_F(RegistryReadTest, StringsReadUpToTheFirstNulOrTheLastWholeUnit) {
  struct Case {
    const char* name;
    uint32_t type;
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"terminated", kRegSz, Utf16Bytes(u"abc") + std::string(2, '\0'), u"abc"},
      {"no terminator", kRegSz, Utf16Bytes(u"abc"), u"abc"},
      {"one unit, no terminator", kRegSz, Utf16Bytes(u"\u20ac"), u"\u20ac"},
      {"one byte", kRegSz, "a", u""},
      {"odd count, half a unit after the text", kRegSz, Utf16Bytes(u"abc") + "d", u"abc"},
      {"odd count, half a terminator", kRegSz, Utf16Bytes(u"abc") + std::string(1, '\0'), u"abc"},
      {"odd count after a terminator", kRegSz, Utf16Bytes(u"ab") + std::string(3, '\0'), u"ab"},
      {"nul inside", kRegSz, Utf16Bytes(std::u16string(u"ab\0cd", 5)), u"ab"},
      {"empty", kRegSz, "", u""},
      {"expand string, no terminator", kRegExpandSz, Utf16Bytes(u"%TEMP%"), u"%TEMP%"},
  };
  Key key;
  ASSERT_EQ(key.Create(kCurrentUser, key_, Access::kAll), kSuccess);
  for (const Case& c : cases) {
    const std::u16string name(c.name, c.name + std::char_traits<char>::length(c.name));
    ASSERT_TRUE(SetRawValue(kCurrentUser, key_, name, c.type, c.bytes)) << c.name;
    std::u16string text = u"untouched";
    EXPECT_TRUE(ReadString(key, name, text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

TEST_F(RegistryReadTest, OtherTypesAndMissingValuesFailAndLeaveTheText) {
  ASSERT_TRUE(SetRawValue(kCurrentUser, key_, u"Binary", kRegBinary, Utf16Bytes(u"abc")));
  ASSERT_TRUE(SetRawValue(kCurrentUser, key_, u"Number", kRegDword, std::string(4, '\x01')));
  Key key;
  ASSERT_EQ(key.Open(kCurrentUser, key_, Access::kRead), kSuccess);
  for (std::u16string_view name : {u"Binary", u"Number", u"Absent"}) {
    std::u16string text = u"untouched";
    EXPECT_FALSE(ReadString(key, name, text));
    EXPECT_EQ(text, u"untouched");
  }
}

}  // namespace
}  // namespace platform::registry
