#include <fcntl.h>
#include <io.h>

#include <ctime>
#include <system_error>

#include "host/reports/report_platform.h"

namespace reports {

std::string_view PathSeparators() {
  return "\\/";
}

void UseBinaryMode(std::FILE* stream) {
  _setmode(_fileno(stream), _O_BINARY);
}

std::filesystem::path SpoolFolder() {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path() : folder;
}

int32_t LocalOffsetSeconds(int64_t unixSeconds) {
  const __time64_t t = unixSeconds;
  std::tm local{};
  if (_localtime64_s(&local, &t) != 0) return 0;
  // The local calendar time read back as if it were UTC, less the instant.
  local.tm_isdst = 0;
  const __time64_t asUtc = _mkgmtime64(&local);
  return asUtc == -1 ? 0 : static_cast<int32_t>(asUtc - t);
}

}  // namespace reports
