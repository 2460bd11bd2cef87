// The folders and roots the allowlist tests write their paths with, in the
// form the platform's file functions take, so one table serves both lanes.
#ifndef TESTS_BROKER_POLICY_PATHS_H_
#define TESTS_BROKER_POLICY_PATHS_H_

#include <string>
#include <string_view>

#include "broker/verdict.h"

namespace policytest {

struct PlatformPaths {
  std::u16string_view appData;  // %A%
  std::u16string_view temp;     // %T%
  std::u16string_view c;        // %C%: an absolute root for sources
  std::u16string_view d;        // %D%: an absolute root for destinations
  bool windows;
};

const PlatformPaths& Paths();

// Replaces %A%, %T%, %C% and %D% by this platform's paths and %U% by the
// temporary folder in capitals. Patterns are written with Windows
// separators; on POSIX each backslash becomes '/', and %B% stands for a
// backslash that stays one (a name character there).
std::u16string Expand(std::u16string_view pattern);

// The expected verdict on this platform.
inline broker::Verdict Pick(broker::Verdict onWindows, broker::Verdict onPosix) {
  return Paths().windows ? onWindows : onPosix;
}

// Printable form for failure messages (non-ASCII as \uXXXX, long text cut).
std::string Printable(std::u16string_view text);

}  // namespace policytest

#endif  // TESTS_BROKER_POLICY_PATHS_H_
