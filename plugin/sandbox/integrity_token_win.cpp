#include <windows.h>

#include <vector>

#include "plugin/sandbox/integrity_token.h"

namespace sandboxenv {

bool TokenIsLowIntegrity() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  bool low = false;
  DWORD size = 0;
  GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  if (size != 0) {
    std::vector<BYTE> buffer(size, 0);
    if (GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
      const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
      const UCHAR count = *GetSidSubAuthorityCount(label->Label.Sid);
      // A label without sub-authorities has no RID to read; treat it as not low.
      if (count > 0) low = IsBelowMedium(*GetSidSubAuthority(label->Label.Sid, count - 1u));
    }
  }
  CloseHandle(token);
  return low;
}

}  // namespace sandboxenv
