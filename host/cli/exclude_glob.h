// `--exclude GLOB`: which paths below a source folder are left out of its walk.
#ifndef HOST_CLI_EXCLUDE_GLOB_H_
#define HOST_CLI_EXCLUDE_GLOB_H_

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Whether `pattern` matches all of `path`, both with '/' between names: `*`
// any run of characters within a name, `?` one character (a whole UTF-8
// sequence), `**` as a whole name any number of names (none too), `[...]` one
// character of a set (ranges, `!` or `^` first for the others; a name's '/'
// never), and `\` takes the next character as itself.
bool GlobMatches(std::string_view pattern, std::string_view path);

class ExcludeGlobs {
 public:
  explicit ExcludeGlobs(std::vector<std::string> patterns);

  bool empty() const { return patterns_.empty(); }
  // Whether the entry `relative` (below the source folder, names joined by
  // '/') is left out. A pattern without '/' is matched against the entry's
  // own name, at any depth; one with '/' against the whole path, a leading
  // '/' and a trailing one ignored.
  bool Excludes(std::string_view relative) const;

 private:
  std::vector<std::string> patterns_;
};

}  // namespace host

#endif  // HOST_CLI_EXCLUDE_GLOB_H_
