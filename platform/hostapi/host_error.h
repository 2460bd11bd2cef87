// Host errors on the plug-in's side of the boundary.
//
// A host operation reports failure through its error slot; the plug-in's call
// stub turns that into a raise of HostError, which stays inside this module.
// Guarded regions catch it, the innermost first:
//
//   DURING
//     doc = PDDocOpen(path, nullptr, nullptr, true);
//   HANDLER
//     doc = nullptr;  // ERRORCODE says why
//   END_HANDLER
//
// Unlike the host's own frames, a `return` inside DURING is safe here.
#ifndef PLATFORM_HOSTAPI_HOST_ERROR_H_
#define PLATFORM_HOSTAPI_HOST_ERROR_H_

#include "platform/hostapi/host_types.h"

namespace hostapi {

// Deliberately not a std::exception: only guarded regions and the module's
// entry points may catch it.
class HostError {
 public:
  explicit HostError(ASErrorCode code) : code_(code) {}
  ASErrorCode code() const { return code_; }

 private:
  ASErrorCode code_;
};

// Raises `code` as a host error inside this module.
[[noreturn]] void Raise(ASErrorCode code);

// The code of the most recent raise in this module: the one a handler caught.
ASErrorCode LastErrorCode();

// Runs an entry point the host calls so that nothing thrown inside it leaves
// the module: a host error or any other exception becomes `onFailure`.
template <typename R, typename F>
R ContainAtBoundary(R onFailure, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onFailure;
  }
}

}  // namespace hostapi

#define DURING try {
#define HANDLER \
  }             \
  catch (const ::hostapi::HostError&) {
#define END_HANDLER }
#define ERRORCODE (::hostapi::LastErrorCode())

#endif  // PLATFORM_HOSTAPI_HOST_ERROR_H_
