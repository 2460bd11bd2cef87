#include "broker/verdict.h"

namespace broker {

std::string_view VerdictText(unsigned verdict) {
  switch (verdict) {
    case VerdictAllow:
      return "allow";
    case VerdictUnknownHive:
      return "denied: unknown hive";
    case VerdictOutsideSubtree:
      return "denied: outside Vantrel subtree";
    case VerdictMalformed:
      return "denied: malformed key";
    case VerdictReadOnlyHive:
      return "denied: write to read-only hive";
    default:
      return "denied";
  }
}

}  // namespace broker
