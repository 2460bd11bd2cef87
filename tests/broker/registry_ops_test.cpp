#include "broker/registry_ops.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/registry_fixture.h"

namespace broker::regops {
namespace {

using testing_support::kRegBinary;
using testing_support::kRegDword;
using testing_support::kRegExpandSz;
using testing_support::kRegQword;
using testing_support::SetRawValue;
using testing_support::Utf16Bytes;

constexpr int32_t kCurrentUser = 0;
constexpr int32_t kLocalMachine = 1;

std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// Every test works below its own key, in both hives, and removes it after.
class RegistryOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = u"Software\\Vantrel\\RegistryOpsTest" + Ascii(std::to_string(std::random_device{}())) + u"\\" +
            Ascii(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    EXPECT_TRUE(testing_support::RemoveRawTree(kCurrentUser, Parent()));
    EXPECT_TRUE(testing_support::RemoveRawTree(kLocalMachine, Parent()));
  }
  std::u16string Key(std::u16string_view below = {}) const {
    return below.empty() ? base_ : base_ + u"\\" + std::u16string(below);
  }
  std::u16string Parent() const { return base_.substr(0, base_.rfind(u'\\')); }

  testing_support::RegistrySandbox sandbox_;
  std::u16string base_;
};

TEST_F(RegistryOpsTest, TheDefaultValueHasTheEmptyName) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(), u"", u"default"));
  std::u16string read;
  ASSERT_TRUE(ReadString(kCurrentUser, Key(), u"", read));
  EXPECT_EQ(read, u"default");
  std::vector<NamedText> values;
  ASSERT_TRUE(EnumValues(kCurrentUser, Key(), values));
  EXPECT_EQ(values, (std::vector<NamedText>{{u"", u"default"}}));
}

// The typed values are the platform's (tests/platform); the broker takes a
// number only at its own size, where the plug-in's direct read is looser.
TEST_F(RegistryOpsTest, NumbersRoundTripAndReadOnlyAtTheirOwnSize) {
  ASSERT_TRUE(WriteDword(kCurrentUser, Key(), u"D", 0xFFFFFFFFu));
  ASSERT_TRUE(WriteQword(kCurrentUser, Key(), u"Q", 0x0102030405060708ull));
  uint32_t dword = 0;
  uint64_t qword = 0;
  ASSERT_TRUE(ReadDword(kCurrentUser, Key(), u"D", dword));
  EXPECT_EQ(dword, 0xFFFFFFFFu);
  ASSERT_TRUE(ReadQword(kCurrentUser, Key(), u"Q", qword));
  EXPECT_EQ(qword, 0x0102030405060708ull);
  ASSERT_TRUE(SetRawValue(kCurrentUser, Key(), u"short dword", kRegDword, std::string("\x05\0", 2)));
  ASSERT_TRUE(SetRawValue(kCurrentUser, Key(), u"short qword", kRegQword, std::string("\x05\0\0\0", 4)));
  dword = 99;
  qword = 99;
  EXPECT_FALSE(ReadDword(kCurrentUser, Key(), u"short dword", dword));
  EXPECT_EQ(dword, 99u);
  EXPECT_FALSE(ReadQword(kCurrentUser, Key(), u"short qword", qword));
  EXPECT_EQ(qword, 99u);
}

TEST_F(RegistryOpsTest, DeleteValueNeedsTheKeyButNotTheValue) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(), u"Gone", u"x"));
  EXPECT_TRUE(DeleteValue(kCurrentUser, Key(), u"gone"));
  std::u16string read;
  EXPECT_FALSE(ReadString(kCurrentUser, Key(), u"Gone", read));
  EXPECT_TRUE(DeleteValue(kCurrentUser, Key(), u"Gone"));
  EXPECT_FALSE(DeleteValue(kCurrentUser, Key(u"missing"), u"Gone"));
  EXPECT_FALSE(KeyExists(kCurrentUser, Key(u"missing")));
}

TEST_F(RegistryOpsTest, DeleteKeyRemovesOnlyAKeyWithoutSubkeys) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Parent\\Child"), u"v", u"x"));
  EXPECT_FALSE(DeleteKey(kCurrentUser, Key(u"Parent")));
  EXPECT_TRUE(KeyExists(kCurrentUser, Key(u"Parent\\Child")));
  EXPECT_TRUE(DeleteKey(kCurrentUser, Key(u"Parent\\Child")));
  EXPECT_FALSE(KeyExists(kCurrentUser, Key(u"Parent\\Child")));
  EXPECT_TRUE(DeleteKey(kCurrentUser, Key(u"Parent")));
  EXPECT_FALSE(KeyExists(kCurrentUser, Key(u"Parent")));
  EXPECT_TRUE(DeleteKey(kCurrentUser, Key(u"Parent")));
}

TEST_F(RegistryOpsTest, DeleteTreeRemovesEverythingBelowAndTheKey) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Tree"), u"top", u"x"));
  ASSERT_TRUE(WriteDword(kCurrentUser, Key(u"Tree\\A\\B"), u"deep", 1));
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Sibling"), u"keep", u"y"));
  EXPECT_TRUE(DeleteTree(kCurrentUser, Key(u"Tree")));
  EXPECT_FALSE(KeyExists(kCurrentUser, Key(u"Tree")));
  EXPECT_FALSE(KeyExists(kCurrentUser, Key(u"Tree\\A\\B")));
  EXPECT_TRUE(KeyExists(kCurrentUser, Key(u"Sibling")));
  EXPECT_TRUE(DeleteTree(kCurrentUser, Key(u"Tree")));
}

TEST_F(RegistryOpsTest, NamesAreCaseInsensitiveAndKeepTheirFirstCase) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"MixedCase"), u"Mode", u"first"));
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"MIXEDCASE"), u"MODE", u"second"));
  EXPECT_TRUE(KeyExists(kCurrentUser, Ascii("SOFTWARE\\vantrel") + Key().substr(16) + u"\\mixedcase"));
  std::vector<std::u16string> names;
  ASSERT_TRUE(EnumKeys(kCurrentUser, Key(), names));
  EXPECT_EQ(names, std::vector<std::u16string>{u"MixedCase"});
  std::vector<NamedText> values;
  ASSERT_TRUE(EnumValues(kCurrentUser, Key(u"mixedcase"), values));
  EXPECT_EQ(values, (std::vector<NamedText>{{u"Mode", u"second"}}));
}

TEST_F(RegistryOpsTest, EnumKeysListsSubkeysAndFailsOnlyForAMissingKey) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(), u"v", u"x"));
  std::vector<std::u16string> names{u"stale"};
  ASSERT_TRUE(EnumKeys(kCurrentUser, Key(), names));
  EXPECT_TRUE(names.empty());
  for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"})
    ASSERT_TRUE(testing_support::CreateRawKey(kCurrentUser, Key(name)));
  ASSERT_TRUE(EnumKeys(kCurrentUser, Key(), names));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
  names = {u"untouched"};
  EXPECT_FALSE(EnumKeys(kCurrentUser, Key(u"missing"), names));
  EXPECT_EQ(names, std::vector<std::u16string>{u"untouched"});
}

TEST_F(RegistryOpsTest, ASubkeyNameOf256UnitsEndsTheEnumerationWithoutFailing) {
  const std::u16string longest(255, u'm');
  const std::u16string tooLong(256, u'n');
  for (const std::u16string& name : {std::u16string(u"a"), longest}) {
    ASSERT_TRUE(testing_support::CreateRawKey(kCurrentUser, Key(name))) << name.size();
  }
  // Wine's registry holds such a name; the POSIX store refuses it, as
  // Windows does, so it cannot hide the names after it.
  const bool stored = testing_support::CreateRawKey(kCurrentUser, Key(tooLong));
  ASSERT_TRUE(testing_support::CreateRawKey(kCurrentUser, Key(u"z")));
  std::vector<std::u16string> names;
  ASSERT_TRUE(EnumKeys(kCurrentUser, Key(), names));
  EXPECT_EQ(names, stored ? (std::vector<std::u16string>{u"a", longest})
                          : (std::vector<std::u16string>{u"a", longest, u"z"}));
}

TEST_F(RegistryOpsTest, ListingsFailPastTheirLimitInsteadOfGrowing) {
  for (const char16_t* name : {u"Alpha", u"Beta"}) {
    ASSERT_TRUE(testing_support::CreateRawKey(kCurrentUser, Key(name)));
    ASSERT_TRUE(WriteString(kCurrentUser, Key(), name, u"0123456789"));
  }
  std::vector<std::u16string> names;
  ListLimit exact{11};  // "Alpha" and "Beta" with one terminator each
  ASSERT_TRUE(EnumKeys(kCurrentUser, Key(), names, &exact));
  EXPECT_FALSE(exact.tooLarge);
  ListLimit short1{10};
  names = {u"untouched"};
  EXPECT_FALSE(EnumKeys(kCurrentUser, Key(), names, &short1));
  EXPECT_TRUE(short1.tooLarge);
  EXPECT_EQ(names, std::vector<std::u16string>{u"untouched"});

  std::vector<NamedText> values;
  ListLimit enough{6 + 11 + 5 + 11};
  ASSERT_TRUE(EnumValues(kCurrentUser, Key(), values, &enough));
  EXPECT_EQ(values.size(), 2u);
  ListLimit tooSmall{6 + 11 + 5 + 10};
  EXPECT_FALSE(EnumValues(kCurrentUser, Key(), values, &tooSmall));
  EXPECT_TRUE(tooSmall.tooLarge);
  ListLimit missing{100};
  EXPECT_FALSE(EnumValues(kCurrentUser, Key(u"missing"), values, &missing));
  EXPECT_FALSE(missing.tooLarge);
}

TEST_F(RegistryOpsTest, DeleteTreeRefusesThePathOfTheRootItself) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(), u"v", u"x"));
  for (const std::u16string_view root : {u"", u"\\", u"\\\\"}) {
    EXPECT_FALSE(DeleteTree(kCurrentUser, root)) << root.size();
  }
  EXPECT_TRUE(KeyExists(kCurrentUser, Key()));
}

TEST_F(RegistryOpsTest, EnumValuesGivesStringTextsAndEmptyTextsForOtherTypes) {
  ASSERT_TRUE(SetRawValue(kCurrentUser, Key(), u"A-Binary", kRegBinary, "\x01\x02"));
  ASSERT_TRUE(WriteDword(kCurrentUser, Key(), u"B-Number", 42));
  ASSERT_TRUE(WriteString(kCurrentUser, Key(), u"C-Text", u"hello"));
  ASSERT_TRUE(SetRawValue(kCurrentUser, Key(), u"D-Expand", kRegExpandSz, Utf16Bytes(u"%TEMP%")));
  std::vector<NamedText> values;
  ASSERT_TRUE(EnumValues(kCurrentUser, Key(), values));
  EXPECT_EQ(values,
            (std::vector<NamedText>{
                {u"A-Binary", u""}, {u"B-Number", u""}, {u"C-Text", u"hello"}, {u"D-Expand", u"%TEMP%"}}));
  values = {{u"untouched", u""}};
  EXPECT_FALSE(EnumValues(kCurrentUser, Key(u"missing"), values));
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(RegistryOpsTest, CopyTreeMergesIntoAnExistingDestination) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Source"), u"Shared", u"from source"));
  ASSERT_TRUE(WriteDword(kCurrentUser, Key(u"Source"), u"OnlySource", 1));
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Source\\Sub"), u"Inner", u"copied"));
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Dest"), u"shared", u"from destination"));
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Dest"), u"OnlyDest", u"kept"));
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Dest\\sub"), u"Existing", u"kept too"));

  ASSERT_TRUE(CopyTree(kCurrentUser, Key(u"Source"), Key(u"Dest")));

  std::u16string text;
  ASSERT_TRUE(ReadString(kCurrentUser, Key(u"Dest"), u"Shared", text));
  EXPECT_EQ(text, u"from source");
  ASSERT_TRUE(ReadString(kCurrentUser, Key(u"Dest"), u"OnlyDest", text));
  EXPECT_EQ(text, u"kept");
  uint32_t number = 0;
  ASSERT_TRUE(ReadDword(kCurrentUser, Key(u"Dest"), u"OnlySource", number));
  EXPECT_EQ(number, 1u);
  ASSERT_TRUE(ReadString(kCurrentUser, Key(u"Dest\\Sub"), u"Inner", text));
  EXPECT_EQ(text, u"copied");
  ASSERT_TRUE(ReadString(kCurrentUser, Key(u"Dest\\Sub"), u"Existing", text));
  EXPECT_EQ(text, u"kept too");
  std::vector<std::u16string> names;
  ASSERT_TRUE(EnumKeys(kCurrentUser, Key(u"Dest"), names));
  EXPECT_EQ(names, std::vector<std::u16string>{u"sub"});
  ASSERT_TRUE(ReadString(kCurrentUser, Key(u"Source"), u"Shared", text));
  EXPECT_EQ(text, u"from source");
}

TEST_F(RegistryOpsTest, CopyTreeCreatesTheDestinationAndFailsWhenItCannot) {
  ASSERT_TRUE(WriteString(kCurrentUser, Key(u"Source"), u"v", u"x"));
  ASSERT_TRUE(CopyTree(kCurrentUser, Key(u"Source"), Key(u"New\\Deep")));
  std::u16string text;
  ASSERT_TRUE(ReadString(kCurrentUser, Key(u"New\\Deep"), u"v", text));
  EXPECT_EQ(text, u"x");
  // A path may not start with a separator, so this destination cannot be made.
  EXPECT_FALSE(CopyTree(kCurrentUser, Key(u"Source"), u"\\" + Key(u"Other")));
  EXPECT_FALSE(CopyTree(kCurrentUser, Key(u"Source"), Key(std::u16string(300, u'k'))));
  EXPECT_FALSE(CopyTree(kCurrentUser, Key(u"Missing"), Key(u"Other")));
  EXPECT_FALSE(KeyExists(kCurrentUser, Key(u"Other")));
}

TEST_F(RegistryOpsTest, HiveOneIsTheMachineHiveAndEveryOtherValueTheUserHive) {
  ASSERT_TRUE(WriteString(kLocalMachine, Key(), u"Where", u"machine"));
  ASSERT_TRUE(WriteString(7, Key(), u"Where", u"user"));
  std::u16string text;
  ASSERT_TRUE(ReadString(kLocalMachine, Key(), u"Where", text));
  EXPECT_EQ(text, u"machine");
  ASSERT_TRUE(ReadString(kCurrentUser, Key(), u"Where", text));
  EXPECT_EQ(text, u"user");
  ASSERT_TRUE(ReadString(-1, Key(), u"Where", text));
  EXPECT_EQ(text, u"user");
  EXPECT_TRUE(DeleteTree(kLocalMachine, Key()));
  EXPECT_FALSE(KeyExists(kLocalMachine, Key()));
  EXPECT_TRUE(KeyExists(kCurrentUser, Key()));
}

}  // namespace
}  // namespace broker::regops
