// The options that choose which files a run checks and what it requires of
// them: `--files-from`, `-0`, `--exclude`, `--require`. Each answers a usage
// error, or empty.
#ifndef HOST_CLI_LIST_OPTIONS_H_
#define HOST_CLI_LIST_OPTIONS_H_

#include <string>

#include "host/app/run_request.h"

namespace host {

std::string AddFileList(RunRequest& options, const std::string& list);
std::string AddExclude(RunRequest& options, const std::string& glob);
std::string AddRequirement(RunRequest& options, const std::string& value);

// What the options ask together: a NUL-separated list needs a list, an
// exclusion a folder, a list no active document, the window none of them.
std::string CheckListOptions(const RunRequest& options);

// Whether the sources given are only files, each answered in a message of
// its own when no report is named.
bool OnlyFiles(const RunRequest& options);

}  // namespace host

#endif  // HOST_CLI_LIST_OPTIONS_H_
