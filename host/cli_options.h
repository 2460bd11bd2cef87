// The `verilune` command line: what the user asked for.
#ifndef HOST_CLI_OPTIONS_H_
#define HOST_CLI_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class CliSource { kRemembered, kFile, kFolder, kActive };

struct CliOptions {
  CliSource source = CliSource::kRemembered;
  std::string path;  // the file, folder or active document; made absolute
  bool recursive = false;
  std::string csv;  // empty: none given
  bool open = false;
  bool protectedMode = false;
  std::string registryDir;
  std::string pluginsDir;
  bool menus = false;  // list the menu bar and stop
  bool gui = false;    // the host window with the dialog, drawn by the windowing driver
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

// Checks what needs the file system: --file not on a folder, --folder on an
// existing folder. Answers a usage error, or empty.
std::string CheckSourcePaths(const CliOptions& options);

extern const char kUsage[];

}  // namespace host

#endif  // HOST_CLI_OPTIONS_H_
