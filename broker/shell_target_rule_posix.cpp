#include "broker/shell_target_rule.h"

namespace broker {
namespace {

bool HasParentComponent(std::u16string_view t) {
  size_t start = 0;
  while (start <= t.size()) {
    size_t end = t.find(u'/', start);
    if (end == std::u16string_view::npos) end = t.size();
    if (t.substr(start, end - start) == u"..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// The opener gets one absolute file path: relative ones would resolve against
// the broker's folder, a colon lets xdg-open read the text as a URL ("a:/x"
// included), a leading '-' as an option, and ".." climbs anywhere.
Verdict CheckLocalTargetForm(std::u16string_view t) {
  if (t.find(u'"') != std::u16string_view::npos || t.starts_with(u"-")) return VerdictMalformed;
  if (!t.starts_with(u"/") || t.find_first_of(u"\\:") != std::u16string_view::npos) return VerdictMalformed;
  return HasParentComponent(t) ? VerdictMalformed : VerdictAllow;
}

}  // namespace broker
