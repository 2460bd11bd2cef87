/*
 * Finds on Windows why a file cannot be written, and whether a file's extension has a program
 * registered to open it. The write probe tries to create the file as new and falls back to opening
 * it for writing only when it already exists; the error of the last attempt becomes the reason
 * text, and an empty string means the file could be opened.
 */
#include "host/cli/system_reasons.h"

#include <shlwapi.h>
#include <windows.h>

#include <system_error>

#include "host/app/system_error_text.h"
#include "platform/utf.h"

namespace host {

std::string WhyFileCannotBeWritten(const std::string& path) {
  const std::u16string wide = platform::Utf8ToUtf16(path);
  const auto* name = reinterpret_cast<const wchar_t*>(wide.c_str());
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // Created only when it did not exist, and then removed again; an existing
  // file is opened without emptying it.
  HANDLE file = CreateFileW(name, GENERIC_WRITE | DELETE, share, nullptr, CREATE_NEW,
                            FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // The error is read straight after the call, before any other call can replace it.
  DWORD error = GetLastError();
  if (file == INVALID_HANDLE_VALUE && error == ERROR_FILE_EXISTS) {
    file = CreateFileW(name, GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
  }
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return {};
  }
  return SystemErrorText(std::error_code(static_cast<int>(error), std::system_category()));
}

bool OpenerAvailable(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("/\\");
  // No dot, or a dot only in a folder name such as "a.b\c", leaves no extension to look up.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::u16string extension = platform::Utf8ToUtf16(path.substr(dot));
  wchar_t program[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  return AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_EXECUTABLE,
                           reinterpret_cast<const wchar_t*>(extension.c_str()), L"open", program,
                           &size) == S_OK;
}

}  // namespace host
