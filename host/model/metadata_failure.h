// The two ways reading a document's metadata fails without the document being
// damaged: the decoded packet is past the model's bound, or memory ran out
// while reading it. Either fails the document's checks, with its own reason
// for the open journal to pass on.
#ifndef HOST_MODEL_METADATA_FAILURE_H_
#define HOST_MODEL_METADATA_FAILURE_H_

#include <cstddef>
#include <string>

#include "host/model/host_failure.h"

namespace host {

// "64 MiB", "4 KiB", "100 bytes": a bound in the largest unit it is a whole
// number of.
inline std::string BoundText(std::size_t bytes) {
  if (bytes != 0 && bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes != 0 && bytes % (std::size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

inline HostFailure MetadataPastBound(std::size_t bound) {
  return HostFailure(kASErrNoMemory, "its metadata is larger than " + BoundText(bound));
}

inline HostFailure MetadataOutOfMemory() {
  return HostFailure(kASErrNoMemory, "not enough memory to read its metadata");
}

}  // namespace host

#endif  // HOST_MODEL_METADATA_FAILURE_H_
