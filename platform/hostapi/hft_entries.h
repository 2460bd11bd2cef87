// Whether a table record the host serves has every operation filled in. A
// record is its header followed by nothing but function pointers, so an
// empty slot is found by reading each pointer-sized field up to header.size.
#ifndef PLATFORM_HOSTAPI_HFT_ENTRIES_H_
#define PLATFORM_HOSTAPI_HFT_ENTRIES_H_

#include <cstddef>
#include <cstring>

#include "platform/hostapi/hft.h"

namespace hostapi {

using AnyEntry = void (*)();
static_assert(sizeof(HFTHeader) % alignof(AnyEntry) == 0, "entries follow the header unpadded");

// The number of null operations in the record `header` leads.
inline std::size_t EmptyEntries(const HFTHeader& header) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
  std::size_t empty = 0;
  for (std::size_t at = sizeof(HFTHeader); at + sizeof(AnyEntry) <= header.size; at += sizeof(AnyEntry)) {
    AnyEntry entry;
    std::memcpy(&entry, bytes + at, sizeof entry);
    if (entry == nullptr) ++empty;
  }
  return empty;
}

}  // namespace hostapi

#endif  // PLATFORM_HOSTAPI_HFT_ENTRIES_H_
