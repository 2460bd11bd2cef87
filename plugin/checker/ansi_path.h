// The plug-in's 8-bit paths and the file-system library's native ones.
#ifndef PLUGIN_CHECKER_ANSI_PATH_H_
#define PLUGIN_CHECKER_ANSI_PATH_H_

#include <filesystem>
#include <string>

namespace folderscan {

// Windows: through the ANSI code page, so a name outside it comes back with
// the code page's substitute characters. POSIX: the bytes as they are.
std::filesystem::path PathFromAnsi(const std::string& path);
std::string AnsiFromPath(const std::filesystem::path& path);

}  // namespace folderscan

#endif  // PLUGIN_CHECKER_ANSI_PATH_H_
