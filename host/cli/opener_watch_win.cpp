#include "host/cli/opener_watch.h"

namespace host {

// ShellExecuteW answers the plug-in alone; the host's guess is whether the
// report's kind has an association at all.
OpenerWatch::OpenerWatch() = default;
OpenerWatch::~OpenerWatch() = default;

bool OpenerWatch::SawFailure() const {
  return false;
}

}  // namespace host
