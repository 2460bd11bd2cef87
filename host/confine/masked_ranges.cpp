#include "host/confine/masked_ranges.h"

namespace host {

std::vector<MaskedBlock> BlocksCovering(uint64_t first, uint64_t last) {
  std::vector<MaskedBlock> blocks;
  if (first > last) return blocks;
  for (uint64_t at = first;;) {
    // The largest block aligned at `at` that stays within the range; its
    // size is 2^bits, counted so that no shift reaches 64.
    int bits = 0;
    while (bits < 63 && (at & (uint64_t{1} << bits)) == 0 && ((uint64_t{1} << (bits + 1)) - 1) <= last - at)
      ++bits;
    const uint64_t span = (uint64_t{1} << bits) - 1;
    if (bits == 63 && at == 0 && last == UINT64_MAX) {
      blocks.push_back({0, 0});
      break;
    }
    blocks.push_back({~span, at});
    if (last - at == span) break;
    at += span + 1;
  }
  return blocks;
}

}  // namespace host
