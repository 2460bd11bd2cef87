#include <fcntl.h>
#include <io.h>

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

}  // namespace reports
