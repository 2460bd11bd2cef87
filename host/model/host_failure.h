// How host code fails inside the host: a thrown HostFailure, turned into the
// caller's error code at the table boundary and never let out of the host.
#ifndef HOST_MODEL_HOST_FAILURE_H_
#define HOST_MODEL_HOST_FAILURE_H_

#include <string>
#include <utility>

#include "platform/hostapi/host_types.h"

namespace host {

class HostFailure {
 public:
  explicit HostFailure(ASErrorCode code, std::string reason = {}) : code_(code), reason_(std::move(reason)) {}
  ASErrorCode code() const { return code_; }
  // Why, in a few words, where the code's own words say too little ("its
  // metadata is larger than 64 MiB"); empty otherwise.
  const std::string& reason() const { return reason_; }

 private:
  ASErrorCode code_;
  std::string reason_;
};

}  // namespace host

#endif  // HOST_MODEL_HOST_FAILURE_H_
