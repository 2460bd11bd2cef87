#include "host/reports/report_platform.h"

#include "platform/posix/folders.h"

namespace reports {

std::string_view PathSeparators() {
  return "/";
}

void UseBinaryMode(std::FILE*) {}

std::filesystem::path SpoolFolder() {
  return platform::PrivateTempFolder();
}

}  // namespace reports
