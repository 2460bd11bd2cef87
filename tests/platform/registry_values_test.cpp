#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/support/registry_fixture.h"

namespace platform::registry {
namespace {

using testing_support::GetRawValue;
using testing_support::kRegBinary;
using testing_support::kRegDword;
using testing_support::kRegExpandSz;
using testing_support::kRegQword;
using testing_support::kRegSz;
using testing_support::SetRawValue;
using testing_support::Utf16Bytes;

std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

std::string LittleEndian(uint64_t value, size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i)
    bytes.push_back(i < 8 ? static_cast<char>((value >> (8 * i)) & 0xFF) : '\0');
  return bytes;
}

class RegistryValuesTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(testing_support::RemoveRawTree(kCurrentUser, key_)); }
  std::u16string Below(std::u16string_view path) const { return key_ + u"\\" + std::u16string(path); }

  testing_support::RegistrySandbox sandbox_;
  const std::u16string key_ = u"Software\\Vantrel\\RegistryValuesTest" + testing_support::RandomHex8();
};

// Whatever the stored bytes, the text ends at the first U+0000 or at the last
// whole unit, and a trailing half unit is dropped; read from an open key or
// from a key's path alike.
TEST_F(RegistryValuesTest, StringsReadUpToTheFirstNulOrTheLastWholeUnit) {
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
      {"expand string stays unexpanded", kRegExpandSz, Utf16Bytes(u"%TEMP%\\x") + std::string(2, '\0'),
       u"%TEMP%\\x"},
  };
  Key key;
  ASSERT_EQ(key.Create(kCurrentUser, key_, Access::kAll), kSuccess);
  for (const Case& c : cases) {
    const std::u16string name = Ascii(c.name);
    ASSERT_TRUE(SetRawValue(kCurrentUser, key_, name, c.type, c.bytes)) << c.name;
    std::u16string text = u"untouched";
    EXPECT_TRUE(ReadString(key, name, text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
    text = u"untouched";
    EXPECT_TRUE(ReadString(kCurrentUser, key_, name, text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

TEST_F(RegistryValuesTest, OtherTypesAndMissingValuesFailAndLeaveTheText) {
  ASSERT_TRUE(SetRawValue(kCurrentUser, key_, u"Binary", kRegBinary, Utf16Bytes(u"abc")));
  ASSERT_TRUE(SetRawValue(kCurrentUser, key_, u"Number", kRegDword, std::string(4, '\x01')));
  Key key;
  ASSERT_EQ(key.Open(kCurrentUser, key_, Access::kRead), kSuccess);
  for (std::u16string_view name : {u"Binary", u"Number", u"Absent"}) {
    std::u16string text = u"untouched";
    EXPECT_FALSE(ReadString(key, name, text));
    EXPECT_EQ(text, u"untouched");
    EXPECT_FALSE(ReadString(kCurrentUser, key_, name, text));
    EXPECT_EQ(text, u"untouched");
  }
  std::u16string text = u"untouched";
  EXPECT_FALSE(ReadString(kCurrentUser, Below(u"missing"), u"Number", text));
  EXPECT_EQ(text, u"untouched");
}

TEST_F(RegistryValuesTest, WriteStringCreatesParentsAndStoresTheTerminator) {
  const std::u16string text = u"h\u00e9llo \u20ac";
  ASSERT_TRUE(WriteString(kCurrentUser, Below(u"a\\b\\c"), u"Name", text));
  for (std::u16string_view parent : {u"a", u"a\\b"}) {
    Key key;
    EXPECT_EQ(key.Open(kCurrentUser, Below(parent), Access::kRead), kSuccess);
  }
  std::u16string read;
  ASSERT_TRUE(ReadString(kCurrentUser, Below(u"a\\b\\c"), u"Name", read));
  EXPECT_EQ(read, text);
  uint32_t type = 0;
  std::string bytes;
  ASSERT_TRUE(GetRawValue(kCurrentUser, Below(u"a\\b\\c"), u"Name", &type, &bytes));
  EXPECT_EQ(type, kRegSz);
  EXPECT_EQ(bytes, Utf16Bytes(text) + std::string(2, '\0'));
  EXPECT_EQ(StringBytes(text), bytes.size());
}

TEST_F(RegistryValuesTest, NumbersRoundTripAtTheirLimits) {
  ASSERT_TRUE(WriteDword(kCurrentUser, key_, u"D", 0xFFFFFFFFu));
  ASSERT_TRUE(WriteQword(kCurrentUser, key_, u"Q", 0xFFFFFFFFFFFFFFFFull));
  ASSERT_TRUE(WriteQword(kCurrentUser, key_, u"Q2", 0x0102030405060708ull));
  uint32_t dword = 0;
  uint64_t qword = 0;
  ASSERT_TRUE(ReadDword(kCurrentUser, key_, u"D", dword, StoredSize::kExact));
  EXPECT_EQ(dword, 0xFFFFFFFFu);
  ASSERT_TRUE(ReadQword(kCurrentUser, key_, u"Q", qword));
  EXPECT_EQ(qword, 0xFFFFFFFFFFFFFFFFull);
  ASSERT_TRUE(ReadQword(kCurrentUser, key_, u"Q2", qword));
  EXPECT_EQ(qword, 0x0102030405060708ull);
  uint32_t type = 0;
  std::string bytes;
  ASSERT_TRUE(GetRawValue(kCurrentUser, key_, u"D", &type, &bytes));
  EXPECT_EQ(type, kRegDword);
  EXPECT_EQ(bytes, LittleEndian(0xFFFFFFFFu, 4));
  ASSERT_TRUE(GetRawValue(kCurrentUser, key_, u"Q2", &type, &bytes));
  EXPECT_EQ(type, kRegQword);
  EXPECT_EQ(bytes, LittleEndian(0x0102030405060708ull, 8));
}

// The type must match; the size must be the number's own, or for a DWORD
// read with kUpTo at most four bytes, the missing high bytes zero.
TEST_F(RegistryValuesTest, NumberReadsTakeTheirTypeAndSize) {
  struct Case {
    const char* what;
    uint32_t type;
    std::string bytes;
    bool dwordReads;
    bool dwordUpToReads;
    bool qwordReads;
  };
  const Case cases[] = {
      {"dword", kRegDword, LittleEndian(5, 4), true, true, false},
      {"qword", kRegQword, LittleEndian(5, 8), false, false, true},
      {"string", kRegSz, Utf16Bytes(u"5") + std::string(2, '\0'), false, false, false},
      {"binary of four bytes", kRegBinary, LittleEndian(5, 4), false, false, false},
      {"short dword", kRegDword, LittleEndian(5, 2), false, true, false},
      {"one-byte dword", kRegDword, LittleEndian(5, 1), false, true, false},
      {"long dword", kRegDword, LittleEndian(5, 6), false, false, false},
      {"short qword", kRegQword, LittleEndian(5, 4), false, false, false},
      {"twelve-byte qword", kRegQword, LittleEndian(5, 12), false, false, false},
  };
  for (const Case& c : cases) {
    const std::u16string name = Ascii(c.what);
    ASSERT_TRUE(SetRawValue(kCurrentUser, key_, name, c.type, c.bytes)) << c.what;
    uint32_t dword = 99;
    uint32_t upTo = 99;
    uint64_t qword = 99;
    EXPECT_EQ(ReadDword(kCurrentUser, key_, name, dword, StoredSize::kExact), c.dwordReads) << c.what;
    EXPECT_EQ(dword, c.dwordReads ? 5u : 99u) << c.what;
    EXPECT_EQ(ReadDword(kCurrentUser, key_, name, upTo, StoredSize::kUpTo), c.dwordUpToReads) << c.what;
    EXPECT_EQ(upTo, c.dwordUpToReads ? 5u : 99u) << c.what;
    EXPECT_EQ(ReadQword(kCurrentUser, key_, name, qword), c.qwordReads) << c.what;
    EXPECT_EQ(qword, c.qwordReads ? 5u : 99u) << c.what;
  }
  uint32_t dword = 0;
  uint64_t qword = 0;
  EXPECT_FALSE(ReadDword(kCurrentUser, Below(u"missing"), u"dword", dword, StoredSize::kUpTo));
  EXPECT_FALSE(ReadDword(kCurrentUser, Below(u"missing"), u"dword", dword, StoredSize::kExact));
  EXPECT_FALSE(ReadQword(kCurrentUser, key_, u"missing", qword));
}

}  // namespace
}  // namespace platform::registry
