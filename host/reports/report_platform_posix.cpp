/*
 * Gives the POSIX answers to the platform questions: only "/" separates folders, binary mode needs
 * nothing because stdio translates no line ends, the spool folder is the platform's private
 * temporary folder, and the local offset is read from localtime_r's tm_gmtoff.
 */
#include "host/reports/report_platform.h"

#include <ctime>

#include "platform/posix/folders.h"

namespace reports {

std::string_view PathSeparators() {
  return "/";
}

void UseBinaryMode(std::FILE*) {}

std::filesystem::path SpoolFolder() {
  return platform::PrivateTempFolder();
}

int32_t LocalOffsetSeconds(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace reports
