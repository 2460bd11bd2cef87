// Ranges of numbers as a kernel-call filter can match them: a filter
// compares one argument once per rule, with a mask, so a range becomes the
// aligned blocks that cover it exactly.
#ifndef HOST_CONFINE_MASKED_RANGES_H_
#define HOST_CONFINE_MASKED_RANGES_H_

#include <cstdint>
#include <vector>

namespace host {

// `value` matches when (value & mask) == base.
struct MaskedBlock {
  uint64_t mask = 0;
  uint64_t base = 0;
};

// The fewest aligned power-of-two blocks that together match exactly the
// numbers in [first, last]; none when first > last.
std::vector<MaskedBlock> BlocksCovering(uint64_t first, uint64_t last);

}  // namespace host

#endif  // HOST_CONFINE_MASKED_RANGES_H_
