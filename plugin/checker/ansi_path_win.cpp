#include "plugin/checker/ansi_path.h"
#include "plugin/sandbox/ansi_text.h"

namespace folderscan {

// wchar_t and char16_t are both UTF-16 code units on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::filesystem::path PathFromAnsi(const std::string& path) {
  const std::u16string wide = sandboxbroker::AnsiToWide(path);
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

std::string AnsiFromPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  return sandboxbroker::WideToAnsi(std::u16string(wide.begin(), wide.end()));
}

}  // namespace folderscan
