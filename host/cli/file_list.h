// `--files-from FILE`: the paths a list names, one a line or each ended by a
// NUL character (`-0`), for a run that checks exactly those, in that order.
#ifndef HOST_CLI_FILE_LIST_H_
#define HOST_CLI_FILE_LIST_H_

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Splits a list's bytes into its paths, as they are. By line: a line feed
// ends each, a carriage return before it too (a list saved on Windows).
// NUL-separated: only NUL ends one, so names may hold line ends. Empty
// entries are passed over.
std::vector<std::string> SplitFileList(std::string_view bytes, bool nulSeparated);

// Reads the list `name` ("-": standard input, read to its end); false with
// the reason in `error`.
bool ReadFileList(const std::string& name, std::string* bytes, std::string* error);

// Standard input passes its bytes unchanged (Windows would end lines for
// text and stop at Ctrl-Z).
void StandardInputAsBytes();

}  // namespace host

#endif  // HOST_CLI_FILE_LIST_H_
