#include "broker/shell_target_rule.h"

namespace broker {
namespace {

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

}  // namespace

Verdict CheckLocalTargetForm(std::u16string_view t) {
  if (t.find(u'"') != std::u16string_view::npos || t.starts_with(u"/") || t.starts_with(u"-")) {
    return VerdictMalformed;
  }
  // "\\host\share\x.pdf" makes the shell connect to that host with the
  // user's credentials; "\\?\" and "\\.\" reach devices and raw paths.
  if (t.size() >= 2 && IsSeparator(t[0]) && IsSeparator(t[1])) return VerdictMalformed;
  // Any other scheme hands the target to whatever protocol handler is
  // registered for it (ms-msdt:, search-ms:, file:...), and a later colon
  // names a stream; only a drive letter's colon belongs to a plain path.
  for (size_t colon = t.find(u':'); colon != std::u16string_view::npos; colon = t.find(u':', colon + 1)) {
    if (colon != 1 || !(t[0] >= u'a' && t[0] <= u'z')) return VerdictMalformed;
  }
  return VerdictAllow;
}

}  // namespace broker
