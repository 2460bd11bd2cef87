#include "plugin/sandbox/direct_ops.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"

namespace sandboxbroker::direct {
namespace {

namespace fs = std::filesystem;

class DirectOpsTest : public ::testing::Test {
 protected:
  ~DirectOpsTest() override { testing_support::RemoveRawTree(0, key_); }

  testing_support::ScopedTempFolder temp_;
  testing_support::RegistrySandbox registry_;
  const std::u16string key_ = u"Software\\Vantrel\\VeriluneTest-" + testing_support::RandomHex8();
};

TEST_F(DirectOpsTest, StringRoundTripAndMissingValue) {
  EXPECT_TRUE(RegWriteString(key_, u"FilePath", u"C:\\in\\a b.pdf"));
  std::u16string value = u"default";
  EXPECT_TRUE(RegReadString(key_, u"FilePath", &value));
  EXPECT_EQ(value, u"C:\\in\\a b.pdf");
  value = u"default";
  EXPECT_FALSE(RegReadString(key_, u"Missing", &value));
  EXPECT_EQ(value, u"default");
  EXPECT_FALSE(RegReadString(key_ + u"\\NoSuchKey", u"FilePath", &value));
  EXPECT_EQ(value, u"default");
  EXPECT_TRUE(RegWriteString(key_, u"Empty", u""));
  EXPECT_TRUE(RegReadString(key_, u"Empty", &value));
  EXPECT_EQ(value, u"");
}

TEST_F(DirectOpsTest, DwordRoundTripAndTypeChecks) {
  EXPECT_TRUE(RegWriteDword(key_, u"SelectedOption", 4294967295u));
  uint32_t number = 7;
  EXPECT_TRUE(RegReadDword(key_, u"SelectedOption", &number));
  EXPECT_EQ(number, 4294967295u);
  // A number stored as text is not a number, and text is not read from a number.
  EXPECT_TRUE(RegWriteString(key_, u"Text", u"1"));
  number = 7;
  EXPECT_FALSE(RegReadDword(key_, u"Text", &number));
  EXPECT_EQ(number, 7u);
  std::u16string text = u"default";
  EXPECT_FALSE(RegReadString(key_, u"SelectedOption", &text));
  EXPECT_EQ(text, u"default");
}

// How stored bytes read is the platform's (tests/platform); a direct read
// takes a DWORD stored shorter than four bytes, as RegQueryValueExW would.
TEST_F(DirectOpsTest, ShortDwordIsTaken) {
  ASSERT_TRUE(
      testing_support::SetRawValue(0, key_, u"Short", testing_support::kRegDword, std::string("\x05\0", 2)));
  uint32_t number = 7;
  EXPECT_TRUE(RegReadDword(key_, u"Short", &number));
  EXPECT_EQ(number, 5u);
}

TEST_F(DirectOpsTest, CopyReplacesAReadOnlyTargetAndLeavesItWritable) {
  const fs::path source = temp_.path() / "source.pdf";
  const fs::path target = temp_.path() / "target.pdf";
  std::ofstream(source, std::ios::binary) << "%PDF-1.7 new";
  std::ofstream(target, std::ios::binary) << "old content that is longer";
  fs::permissions(source, fs::perms::owner_read, fs::perm_options::replace);
  fs::permissions(target, fs::perms::owner_read, fs::perm_options::replace);
  ASSERT_TRUE(CopyFile(source.u16string(), target.u16string()));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "%PDF-1.7 new");
  EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
  fs::permissions(source, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(DirectOpsTest, CopyOfAMissingSourceFails) {
  EXPECT_FALSE(CopyFile((temp_.path() / "missing.pdf").u16string(), (temp_.path() / "t.pdf").u16string()));
  EXPECT_FALSE(fs::exists(temp_.path() / "t.pdf"));
}

}  // namespace
}  // namespace sandboxbroker::direct
