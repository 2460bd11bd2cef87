#include <cstring>

#include "host/app/system_error_text.h"

namespace host {

std::string SystemErrorText(const std::error_code& error) {
  // The file-system library reports errno values in either category.
  return std::strerror(error.value());
}

}  // namespace host
