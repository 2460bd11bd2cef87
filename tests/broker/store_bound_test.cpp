// The bound on what the broker writes under the maker's keys, the same on
// every platform: each kind of write counts what it adds, writes fill the
// settings exactly to the bound, and one more byte is refused with nothing
// changed. Through the broker's requests the figure is 32 MiB.
#include "broker/store_bound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "broker/registry_ops.h"
#include "broker/registry_svc.h"
#include "ipc/wire.h"
#include "platform/registry.h"
#include "tests/broker/broker_sandbox.h"
#include "tests/support/registry_fixture.h"

namespace {

namespace regops = broker::regops;
namespace store = broker::store;

constexpr int32_t kUser = 0;
constexpr uint64_t kEntry = store::kEntryBytes;

class StoreBoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Binary data of another writer's, for the copies to carry.
    ASSERT_TRUE(testing_support::SetRawValue(kUser, Key(u"raw"), u"bin", testing_support::kRegBinary,
                                             std::string(1000, 'b')));
  }
  void TearDown() override { EXPECT_TRUE(testing_support::RemoveRawTree(kUser, base_)); }

  std::u16string Key(std::u16string_view below) const { return base_ + u"\\" + std::u16string(below); }

  testing_support::RegistrySandbox sandbox_;
  std::u16string base_ = u"Software\\Vantrel\\StoreBoundTest" + testing_support::RandomHex8();
};

// One write through the broker's primitives, with the bound it is held to.
struct Write {
  const char* what;
  std::function<bool(uint64_t bound)> run;
  uint64_t growth;  // what it adds: names at two bytes a unit, data, and an entry's share per key and value
};

TEST_F(StoreBoundTest, WritesFillTheBoundExactlyAndOneByteMoreIsRefused) {
  const Write writes[] = {
      {"a string, creating two keys",
       [&](uint64_t bound) { return regops::WriteString(kUser, Key(u"a\\b"), u"s", u"hello", bound); },
       2 * (2 + kEntry) + (2 + 12 + kEntry)},
      {"a DWORD", [&](uint64_t bound) { return regops::WriteDword(kUser, Key(u"a"), u"dw", 7, bound); },
       4 + 4 + kEntry},
      {"a QWORD", [&](uint64_t bound) { return regops::WriteQword(kUser, Key(u"a"), u"qw", 1, bound); },
       4 + 8 + kEntry},
      {"a longer string over the first",
       [&](uint64_t bound) { return regops::WriteString(kUser, Key(u"a\\b"), u"s", u"hello world", bound); },
       24 - 12},
      {"a copy of binary data into a new key",
       [&](uint64_t bound) { return regops::CopyTree(kUser, Key(u"raw"), Key(u"c"), nullptr, bound); },
       (2 + kEntry) + (6 + 1000 + kEntry)},
      {"a copy of a tree into a new key below a new key",
       [&](uint64_t bound) { return regops::CopyTree(kUser, Key(u"a"), Key(u"d\\e"), nullptr, bound); },
       2 * (2 + kEntry) + (4 + 4 + kEntry) + (4 + 8 + kEntry) + (2 + kEntry) + (2 + 24 + kEntry)},
  };
  const uint64_t start = store::Usage(kUser);
  uint64_t bound = start;
  for (const Write& write : writes) bound += write.growth;

  // Each write is refused one byte short of its room, then fits; the last
  // one fills the settings to the bound exactly.
  uint64_t used = start;
  for (const Write& write : writes) {
    SCOPED_TRACE(write.what);
    EXPECT_FALSE(write.run(used + write.growth - 1));
    EXPECT_EQ(store::Usage(kUser), used);
    EXPECT_TRUE(write.run(bound));
    EXPECT_EQ(store::Usage(kUser), used + write.growth);
    used = store::Usage(kUser);
  }
  ASSERT_EQ(used, bound);

  // A copy merged over what it already made adds nothing and still fits.
  EXPECT_TRUE(regops::CopyTree(kUser, Key(u"raw"), Key(u"c"), nullptr, bound));
  EXPECT_EQ(store::Usage(kUser), bound);

  // One past the bound, of every kind: refused, nothing changed.
  bool storeFull = false;
  EXPECT_FALSE(regops::WriteDword(kUser, Key(u"a"), u"new", 1, bound));
  EXPECT_FALSE(regops::WriteString(kUser, Key(u"a\\b"), u"s", u"hello world!", bound));
  EXPECT_FALSE(regops::WriteString(kUser, Key(u"x\\y"), u"", u"", bound));
  EXPECT_FALSE(regops::CopyTree(kUser, Key(u"raw"), Key(u"f"), &storeFull, bound));
  EXPECT_TRUE(storeFull);
  EXPECT_EQ(store::Usage(kUser), bound);
  uint32_t number = 0;
  EXPECT_FALSE(regops::ReadDword(kUser, Key(u"a"), u"new", number));
  std::u16string text;
  ASSERT_TRUE(regops::ReadString(kUser, Key(u"a\\b"), u"s", text));
  EXPECT_EQ(text, u"hello world");
  EXPECT_FALSE(regops::KeyExists(kUser, Key(u"x")));
  EXPECT_FALSE(regops::KeyExists(kUser, Key(u"f")));

  // Full settings can still be rewritten in place, trimmed, and refilled.
  EXPECT_TRUE(regops::WriteQword(kUser, Key(u"a"), u"qw", 2, bound));
  EXPECT_TRUE(regops::WriteString(kUser, Key(u"a\\b"), u"s", u"hello worl", bound));
  EXPECT_EQ(store::Usage(kUser), bound - 2);
  ASSERT_TRUE(regops::DeleteValue(kUser, Key(u"a"), u"dw"));
  EXPECT_TRUE(regops::WriteDword(kUser, Key(u"a"), u"new", 1, bound));
  EXPECT_TRUE(regops::ReadDword(kUser, Key(u"a"), u"new", number));
  EXPECT_EQ(store::Usage(kUser), bound);
}

// Through the broker's requests, as a hostile module meets it: large values
// until one is refused, then a copy of them all. On POSIX the store's own
// bound on its file, which also counts the file's layout, may stop the writes
// a value earlier; either way nothing passes 32 MiB.
TEST(StoreBoundServiceTest, RequestsStopAtThirtyTwoMebibytesAndChangeNothingPastIt) {
  testing_support::BrokerSandbox box;
  broker::VantrelBrokerRegistrySvc svc;
  auto serve = [&](std::int32_t op, const std::u16string& a, const std::u16string& b = {},
                   const std::u16string& c = {}) {
    std::int32_t status = -1;
    std::u16string text;
    svc.Serve(op, kUser, a, b, c, status, text);
    return status;
  };
  constexpr uint64_t kMebibyte = 1 << 20;
  const std::u16string value(kMebibyte / 2 - 1, u'v');  // 1 MiB with the terminator
  const std::u16string fill = box.key() + u"\\fill";
  auto name = [](int i) {
    const std::string digits = std::to_string(i);
    return u"v" + std::u16string(digits.begin(), digits.end());
  };

  int written = 0;
  std::int32_t status = StatusOk;
  while (written < 40 && (status = serve(OpWriteString, fill, name(written), value)) == StatusOk) ++written;
  EXPECT_EQ(status, StatusWin32Failed);
  const uint64_t used = store::Usage(kUser);
  EXPECT_LE(used, platform::registry::kMaxStoreBytes);
  EXPECT_GT(used + 2 * kMebibyte, platform::registry::kMaxStoreBytes);
  EXPECT_EQ(serve(OpReadString, fill, name(written)), StatusNotFound);

  EXPECT_EQ(serve(OpCopyTree, fill, box.key() + u"\\copy"), StatusWin32Failed);
  EXPECT_EQ(serve(OpKeyExists, box.key() + u"\\copy"), StatusNotFound);
  EXPECT_EQ(store::Usage(kUser), used);

  // Deleting makes room again.
  EXPECT_EQ(serve(OpDeleteValue, fill, name(0)), StatusOk);
  EXPECT_EQ(serve(OpWriteString, fill, name(written), value), StatusOk);
}

}  // namespace
