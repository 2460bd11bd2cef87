#include <cerrno>
#include <cstdlib>

#include "plugin/sandbox/integrity_token.h"

namespace sandboxenv {

// POSIX has no integrity labels. The host states the level it runs the
// plug-in at in VANTREL_INTEGRITY_RID (hexadecimal, e.g. 1000 for low);
// absent or unreadable means medium.
bool TokenIsLowIntegrity() {
  const char* text = std::getenv("VANTREL_INTEGRITY_RID");
  if (text == nullptr || *text == '\0') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long rid = std::strtoull(text, &end, 16);
  if (errno != 0 || end == text || *end != '\0' || rid > 0xFFFFFFFFull) return false;
  return IsBelowMedium(static_cast<uint32_t>(rid));
}

}  // namespace sandboxenv
