// The system's own words for an error a file-system call answered with.
#ifndef HOST_APP_SYSTEM_ERROR_TEXT_H_
#define HOST_APP_SYSTEM_ERROR_TEXT_H_

#include <string>
#include <system_error>

namespace host {

// "Permission denied", "File name too long", ...: one line, without a final
// full stop, in UTF-8.
std::string SystemErrorText(const std::error_code& error);

}  // namespace host

#endif  // HOST_APP_SYSTEM_ERROR_TEXT_H_
