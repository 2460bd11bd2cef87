// How host code fails inside the host: a thrown HostFailure, turned into the
// caller's error code at the table boundary and never let out of the host.
#ifndef HOST_HOST_FAILURE_H_
#define HOST_HOST_FAILURE_H_

#include "platform/hostapi/host_types.h"

namespace host {

class HostFailure {
 public:
  explicit HostFailure(ASErrorCode code) : code_(code) {}
  ASErrorCode code() const { return code_; }

 private:
  ASErrorCode code_;
};

}  // namespace host

#endif  // HOST_HOST_FAILURE_H_
