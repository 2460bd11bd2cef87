/*
 * On POSIX both conversions pass the bytes through unchanged, because the native path form already
 * is an 8-bit string.
 */
#include "plugin/checker/ansi_path.h"

namespace folderscan {

std::filesystem::path PathFromAnsi(const std::string& path) {
  return std::filesystem::path(path);
}

std::string AnsiFromPath(const std::filesystem::path& path) {
  return path.native();
}

}  // namespace folderscan
