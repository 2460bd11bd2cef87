// 8-bit text in the ANSI code page, and the wide (UTF-16) text and native
// paths of the OS.
#ifndef PLATFORM_ANSI_TEXT_H_
#define PLATFORM_ANSI_TEXT_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Windows: the ANSI code page, no flags. POSIX: UTF-8. Empty in, empty out;
// a text that cannot be converted gives an empty result.
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

// Windows: through the ANSI code page, so a name outside it comes back with
// the code page's substitute characters. POSIX: the bytes as they are.
std::filesystem::path PathFromAnsi(const std::string& path);
std::string AnsiFromPath(const std::filesystem::path& path);

}  // namespace platform

#endif  // PLATFORM_ANSI_TEXT_H_
