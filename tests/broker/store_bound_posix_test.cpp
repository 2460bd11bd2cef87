// The registry store's total bound, as a requester meets it through the
// broker: hive 0's two allowed roots copied into each other in turn double
// the store with every request until the bound stops them. Past it, writes
// and copies fail with status 3 and the store stays whole and readable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "broker/registry_svc.h"
#include "ipc/wire.h"
#include "tests/broker/broker_sandbox.h"

namespace {

constexpr size_t kValueUnits = 512 * 1024 - 1;  // 1 MiB with the terminator
constexpr off_t kBoundBytes = off_t{32} << 20;

class StoreBoundPosixTest : public ::testing::Test {
 protected:
  std::int32_t Serve(std::int32_t op, const std::u16string& a, const std::u16string& b = {},
                     const std::u16string& c = {}) {
    std::int32_t status = -1;
    text_.clear();
    svc_.Serve(op, 0, a, b, c, status, text_);
    return status;
  }

  off_t StoreBytes() const {
    struct stat status {};
    const char* folder = std::getenv("VANTREL_REGISTRY_DIR");
    if (folder == nullptr) return -1;
    return stat((std::string(folder) + "/HKEY_CURRENT_USER.db").c_str(), &status) == 0 ? status.st_size : -1;
  }

  testing_support::BrokerSandbox box_;
  broker::VantrelBrokerRegistrySvc svc_;
  std::u16string text_;
};

TEST_F(StoreBoundPosixTest, TheTwoRootsCopiedIntoEachOtherStopAtTheBoundAndTheStoreStaysWhole) {
  const std::u16string tag = box_.key().substr(box_.key().rfind(u'\\') + 1);
  const std::u16string ping = u"Software\\Vantrel\\" + tag;
  const std::u16string pong = u"Vantrel\\" + tag;
  const std::u16string value(kValueUnits, u'v');
  for (const char16_t* name : {u"a", u"b", u"c", u"d"})
    ASSERT_EQ(Serve(OpWriteString, ping, name, value), StatusOk);
  ASSERT_EQ(Serve(OpWriteString, pong, u"Setting", u"kept"), StatusOk);

  // Each copy takes the whole of one root into a new key of the other.
  int copies = 0;
  std::int32_t status = StatusOk;
  for (int round = 1; round <= 16 && status == StatusOk; ++round) {
    const bool even = round % 2 == 0;
    const std::u16string into =
        (even ? ping : pong) + u"\\copy" + std::u16string(1, static_cast<char16_t>(u'a' + round));
    status = Serve(OpCopyTree, even ? pong : ping, into);
    if (status == StatusOk) ++copies;
    if (status != StatusOk) {
      // Nothing of the refused copy is left, not even its new key.
      EXPECT_EQ(Serve(OpKeyExists, into), StatusNotFound);
    }
  }
  EXPECT_EQ(status, StatusWin32Failed);
  EXPECT_GE(copies, 2);  // 4 MiB doubles to 8, then 16, before 32 is refused
  EXPECT_LE(StoreBytes(), kBoundBytes);

  // Writes that would pass the bound fail the same way.
  int fillers = 0;
  while (fillers < 40 &&
         Serve(OpWriteString, pong, u"filler" + std::u16string(1, static_cast<char16_t>(u'A' + fillers)),
               value) == StatusOk) {
    ++fillers;
  }
  EXPECT_LT(fillers, 40);
  EXPECT_EQ(Serve(OpWriteString, pong, u"one more", value), StatusWin32Failed);
  EXPECT_LE(StoreBytes(), kBoundBytes);

  // The store is intact and readable, and deleting makes room again.
  EXPECT_EQ(Serve(OpReadString, pong, u"Setting"), StatusOk);
  EXPECT_EQ(text_, u"kept");
  EXPECT_EQ(Serve(OpReadString, ping, u"d"), StatusOk);
  EXPECT_EQ(text_, value);
  EXPECT_EQ(Serve(OpEnumKeys, ping), StatusOk);
  EXPECT_EQ(Serve(OpDeleteTree, pong), StatusOk);
  EXPECT_EQ(Serve(OpWriteString, ping, u"more", value), StatusOk);
}

}  // namespace
