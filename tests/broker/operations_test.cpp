/*
 * Checks the broker's operation table against the protocol's set of codes. Every listed code must
 * appear exactly once and be found by lookup, and codes outside the set must not be found. The
 * table's allowlist, access and value-name flags must also pick out the expected groups of
 * operations. CodesWhere turns any predicate over the table into a set of codes, so each group is
 * compared as a whole.
 */
#include "broker/operations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "ipc/wire.h"

namespace {

using broker::Access;
using broker::Allowlist;
using broker::FindOperation;
using broker::Operations;

// Gathers the codes of the entries the predicate accepts into a set, so table order and repeated
// codes are both ignored.
std::set<std::int32_t> CodesWhere(bool (*wanted)(const broker::Operation&)) {
  std::set<std::int32_t> codes;
  for (const auto& operation : Operations()) {
    if (wanted(operation)) codes.insert(operation.code);
  }
  return codes;
}

TEST(OperationTableTest, HasEveryCodeOfTheProtocolAndNoOther) {
  const std::set<std::int32_t> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                           12, 13, 14, 15, 16, 17, 18, 20, 21, 22};
  EXPECT_EQ(CodesWhere([](const broker::Operation&) { return true; }), expected);
  // The set comparison alone would still pass if a code were listed twice; comparing the table
  // size with the set size catches that.
  EXPECT_EQ(Operations().size(), expected.size());
  for (const std::int32_t code : expected) {
    const broker::Operation* found = FindOperation(code);
    ASSERT_NE(found, nullptr) << code;
    EXPECT_EQ(found->code, code);
  }
  // 19 is a gap inside the range and 23 and 24 lie just past it; the extremes check lookups far
  // outside the range.
  for (const std::int32_t code : {0, 19, 23, 24, -1, 1000, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(FindOperation(code), nullptr) << code;
  }
}

TEST(OperationTableTest, KeyWritesAndValueNamesAreTheRegistryOnes) {
  EXPECT_EQ(CodesWhere([](const broker::Operation& o) {
              return o.allowlist == Allowlist::kRegistryKey && o.access == Access::kWrite;
            }),
            (std::set<std::int32_t>{OpWriteString, OpWriteDword, OpDeleteValue, OpDeleteKey, OpDeleteTree,
                                    OpWriteQword}));
  EXPECT_EQ(CodesWhere([](const broker::Operation& o) { return o.needsValueName; }),
            (std::set<std::int32_t>{OpReadString, OpWriteString, OpReadDword, OpWriteDword, OpDeleteValue,
                                    OpReadQword, OpWriteQword}));
  EXPECT_EQ(CodesWhere([](const broker::Operation& o) { return o.allowlist == Allowlist::kNone; }),
            std::set<std::int32_t>{OpPing});
  EXPECT_EQ(CodesWhere([](const broker::Operation& o) {
              return o.allowlist == Allowlist::kAppDataPathAndTemporary;
            }),
            std::set<std::int32_t>{OpWriteAppDataFile});
}

}  // namespace
