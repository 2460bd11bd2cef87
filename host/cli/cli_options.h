// The `verilune` command line: what the user asked for.
#ifndef HOST_CLI_CLI_OPTIONS_H_
#define HOST_CLI_CLI_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class CliSource { kRemembered, kFile, kFolder, kActive };

struct CliSourceChoice {
  CliSource source;
  std::string path;
};

struct CliOptions {
  // The first source given (or the remembered one); each of `sources` runs
  // in turn through the dialog into the same reports.
  CliSource source = CliSource::kRemembered;
  std::string path;  // the file, folder or active document; made absolute
  std::vector<CliSourceChoice> sources;
  // Unset: as the dialog remembered for a rerun, off for a named source.
  std::optional<bool> recursive;
  std::string csv;  // empty: none given; "-": standard output
  std::string json;
  std::string html;
  std::optional<bool> open;
  bool protectedMode = false;
  std::string registryDir;
  std::string pluginsDir;
  bool menus = false;  // list the menu bar and stop
  bool gui = false;    // the host as a desktop window; the source only preselects
  bool help = false;
  bool version = false;
};

struct CliParse {
  CliOptions options;
  std::string error;  // a usage error, without the program name
};

// Reads the arguments after the program name. A bare PATH is a folder when
// it is one, else a file. Paths are made absolute, so that the remembered
// settings still hold when the next run starts elsewhere.
CliParse ParseCommandLine(const std::vector<std::string>& args);

// Whether the run writes any report (rather than answering in a message).
bool WantsReport(const CliOptions& options);

// Checks what needs the file system: --file not on a folder, --folder on an
// existing folder. Answers a usage error, or empty.
std::string CheckSourcePaths(const CliOptions& options);

// Refuses a report that would replace a source: the file being checked, any
// file named like a PDF, or a folder. Answers a usage error, or empty; an
// existing report of another name is replaced, as the save dialog's
// overwrite question answered yes.
std::string CheckReportPath(const CliOptions& options);

// Whether `path` ends in ".pdf", in any case: how a PDF file is known by its
// name.
bool EndsWithPdfIgnoringCase(const std::string& path);

// The --help text, made from the same table the options are read by.
std::string Usage();

}  // namespace host

#endif  // HOST_CLI_CLI_OPTIONS_H_
