// The answer of an allowlist and the text the broker logs for it.
#ifndef BROKER_VERDICT_H_
#define BROKER_VERDICT_H_

#include <string_view>

namespace broker {

// Kept unscoped and unsigned: the handlers pass verdicts around as small
// integers, and any value outside this set still has a text.
enum Verdict : unsigned {
  VerdictAllow = 0,
  VerdictUnknownHive = 1,
  VerdictOutsideSubtree = 2,
  VerdictMalformed = 3,
  VerdictReadOnlyHive = 4,
};

// "allow", "denied: ..." for the known values, "denied" for any other.
std::string_view VerdictText(unsigned verdict);

}  // namespace broker

#endif  // BROKER_VERDICT_H_
