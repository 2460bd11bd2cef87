#include "plugin/sandbox/ansi_text.h"

#include "platform/utf.h"

namespace sandboxbroker {

std::u16string AnsiToWide(std::string_view text) {
  return platform::Utf8ToUtf16(text);
}

std::string WideToAnsi(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

}  // namespace sandboxbroker
