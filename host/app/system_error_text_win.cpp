#include <windows.h>

#include "host/app/system_error_text.h"
#include "platform/utf.h"

namespace host {

std::string SystemErrorText(const std::error_code& error) {
  // The file-system library answers with the system's codes, or with errno
  // values where it went through the C runtime.
  if (error.category() != std::system_category()) return error.message();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string message;
  if (length != 0 && text != nullptr) message.assign(reinterpret_cast<const char16_t*>(text), length);
  if (text != nullptr) LocalFree(text);
  // The system's texts end with a line end, often a full stop before it.
  while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' ' ||
                              message.back() == u'.')) {
    message.pop_back();
  }
  if (message.empty()) return "system error " + std::to_string(error.value());
  return platform::Utf16ToUtf8(message);
}

}  // namespace host
