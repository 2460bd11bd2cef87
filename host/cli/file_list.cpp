/*
 * Turns a `--files-from` list into paths: ReadFileList loads the list's raw bytes from a file or
 * from standard input, and SplitFileList cuts them at line feeds or at NULs. A read that fails
 * answers false with a message.
 */
#include "host/cli/file_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/app/utf8_path.h"

namespace host {

std::vector<std::string> SplitFileList(std::string_view bytes, bool nulSeparated) {
  std::vector<std::string> paths;
  const char end = nulSeparated ? '\0' : '\n';
  while (!bytes.empty()) {
    const size_t at = bytes.find(end);
    std::string_view entry = bytes.substr(0, at);
    // With no separator left, the last entry runs to the end and the view empties, which ends the
    // loop; e.g. "a\nb" gives "a", then "b".
    bytes.remove_prefix(at == std::string_view::npos ? bytes.size() : at + 1);
    // Only one carriage return is dropped, and only by line; "a\r\r\n" keeps "a\r".
    if (!nulSeparated && entry.ends_with('\r')) entry.remove_suffix(1);
    if (!entry.empty()) paths.emplace_back(entry);
  }
  return paths;
}

bool ReadFileList(const std::string& name, std::string* bytes, std::string* error) {
  if (name == "-") {
    // Must come before the first read, so that no bytes arrive translated.
    StandardInputAsBytes();
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes->append(buffer, got);
    if (std::ferror(stdin)) {
      *error = "cannot read the list of files from standard input";
      return false;
    }
    return true;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(PathFromUtf8(name), ec)) {
    *error = "cannot read the list of files '" + name + "': it is a folder";
    return false;
  }
  // Cleared so that an open failing without a system error adds no stale reason.
  errno = 0;
  std::ifstream in(PathFromUtf8(name), std::ios::binary);
  if (!in) {
    const int why = errno;
    *error = "cannot read the list of files '" + name + "'" +
             (why != 0 ? std::string(": ") + std::strerror(why) : "");
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = "cannot read the list of files '" + name + "'";
    return false;
  }
  return true;
}

}  // namespace host
