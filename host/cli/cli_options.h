// The `verilune` command line: its options, read into the host's run request.
#ifndef HOST_CLI_CLI_OPTIONS_H_
#define HOST_CLI_CLI_OPTIONS_H_

#include <string>
#include <vector>

#include "host/app/run_request.h"

namespace host {

struct CliParse {
  RunRequest options;
  std::string error;                   // a usage error, without the program name
  std::vector<std::string> barePaths;  // the sources given as PATH, made absolute
};

// Reads the arguments after the program name. A bare PATH is a folder when
// it is one, else a file. Paths are made absolute, so that the remembered
// settings still hold when the next run starts elsewhere.
CliParse ParseCommandLine(const std::vector<std::string>& args);

// Whether the run writes any report (rather than answering in a message).
bool WantsReport(const RunRequest& options);

// Refuses a bare PATH that names nothing. Answers a usage error, or empty.
std::string CheckBarePaths(const CliParse& parse);

// Checks what needs the file system: --file not on a folder, --folder on an
// existing folder. Answers a usage error, or empty.
std::string CheckSourcePaths(const RunRequest& options);

// Refuses a report that would replace a source: the file being checked, any
// file named like a PDF, or a folder. Answers a usage error, or empty; an
// existing report of another name is replaced, as the save dialog's
// overwrite question answered yes.
std::string CheckReportPath(const RunRequest& options);

// Whether `path` ends in ".pdf", in any case: how a PDF file is known by its
// name.
bool EndsWithPdfIgnoringCase(const std::string& path);

// The --help text, made from the same table the options are read by.
std::string Usage();

}  // namespace host

#endif  // HOST_CLI_CLI_OPTIONS_H_
