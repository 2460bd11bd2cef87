/*
 * Checks that BlocksCovering turns an inclusive range into mask-and-base blocks that match exactly
 * its values. The tests bound the block count, probe edges, midpoint and outer neighbours of
 * chosen ranges, compare every value below 64 for all small ranges, and expect nothing for a
 * reversed range.
 */
#include "host/confine/masked_ranges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace host {
namespace {

// A value is inside when any block's masked bits equal its base; mask 0 with base 0 matches every
// value.
bool Matches(const std::vector<MaskedBlock>& blocks, uint64_t value) {
  for (const MaskedBlock& block : blocks) {
    if ((value & block.mask) == block.base) return true;
  }
  return false;
}

TEST(MaskedRangesTest, BlocksMatchExactlyTheRange) {
  struct Case {
    uint64_t first, last;
    // An upper bound on the block count: 1..UINT64_MAX takes 64 aligned blocks, 1, 2..3, 4..7 and
    // so on up to 2^63..UINT64_MAX.
    size_t mostBlocks;
  };
  const Case cases[] = {
      {1, 1, 1},
      {1, 2, 2},
      {1, 4194303, 22},
      {1, 1000, 18},
      {7, 8, 2},
      {0, 0, 1},
      {0, 15, 1},
      {16, 31, 1},
      {5, 5, 1},
      {3, 0x7ffffffe, 62},
      {1, UINT64_MAX, 64},
      {0, UINT64_MAX, 1},
      {UINT64_MAX, UINT64_MAX, 1},
  };
  for (const Case& c : cases) {
    const std::vector<MaskedBlock> blocks = BlocksCovering(c.first, c.last);
    EXPECT_LE(blocks.size(), c.mostBlocks) << c.first << ".." << c.last;
    // The edges and their neighbours decide it: blocks are aligned ranges.
    for (const uint64_t inside : {c.first, c.last, c.first + (c.last - c.first) / 2})
      EXPECT_TRUE(Matches(blocks, inside)) << inside << " in " << c.first << ".." << c.last;
    // Guarded so first - 1 cannot wrap to UINT64_MAX when first is 0; the next guard does the same
    // for last + 1.
    if (c.first > 0) {
      EXPECT_FALSE(Matches(blocks, c.first - 1)) << c.first << ".." << c.last;
    }
    if (c.last < UINT64_MAX) {
      EXPECT_FALSE(Matches(blocks, c.last + 1)) << c.first << ".." << c.last;
    }
    // A value with upper bits set never falls into a range below 2^32.
    if (c.last < (uint64_t{1} << 32)) {
      EXPECT_FALSE(Matches(blocks, (uint64_t{1} << 32) | c.first)) << c.first << ".." << c.last;
    }
  }
}

TEST(MaskedRangesTest, EveryValueOfASmallRangeAndNoOther) {
  for (uint64_t first = 0; first < 40; ++first) {
    for (uint64_t last = first; last < 40; ++last) {
      const std::vector<MaskedBlock> blocks = BlocksCovering(first, last);
      // Values run up to 63, above every range here, so outsiders on both sides are checked.
      for (uint64_t value = 0; value < 64; ++value)
        EXPECT_EQ(Matches(blocks, value), value >= first && value <= last)
            << first << ".." << last << ": " << value;
    }
  }
}

TEST(MaskedRangesTest, AnEmptyRangeHasNoBlocks) {
  EXPECT_TRUE(BlocksCovering(2, 1).empty());
  EXPECT_TRUE(BlocksCovering(1, 0).empty());
}

}  // namespace
}  // namespace host
