#include "platform/ansi_text.h"

#include "platform/utf.h"

namespace platform {

std::u16string AnsiToWide(std::string_view text) {
  return Utf8ToUtf16(text);
}

std::string WideToAnsi(std::u16string_view text) {
  return Utf16ToUtf8(text);
}

std::filesystem::path PathFromAnsi(const std::string& path) {
  return std::filesystem::path(path);
}

std::string AnsiFromPath(const std::filesystem::path& path) {
  return path.native();
}

}  // namespace platform
