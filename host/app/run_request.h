// What the person asked the host to run: the sources, the reports and how
// the host starts. The command line fills it in; the windows take it too.
#ifndef HOST_APP_RUN_REQUEST_H_
#define HOST_APP_RUN_REQUEST_H_

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class RunSource { kRemembered, kFile, kFolder, kActive };

struct RunSourceChoice {
  RunSource source;
  std::string path;
  // A folder run of its own depth; unset: the request's.
  std::optional<bool> recursive = {};
};

struct RunRequest {
  // The first source given (or the remembered one); each of `sources` runs
  // in turn through the dialog into the same reports.
  RunSource source = RunSource::kRemembered;
  std::string path;  // the file, folder or active document; made absolute
  std::vector<RunSourceChoice> sources;
  // Unset: as the dialog remembered for a rerun, off for a named source.
  std::optional<bool> recursive;
  // `--files-from`: a list of files ("-" standard input), checked where the
  // option stands among the sources (after `filesFromAt` of them).
  std::string filesFrom;
  size_t filesFromAt = 0;
  bool nulSeparated = false;  // its paths end in NUL characters, not lines
  // `--exclude`: globs of paths below a source folder left out of its walk.
  std::vector<std::string> excludes;
  // `--require`: what every file checked must declare, in lower case.
  std::vector<std::string> requirements;
  std::string csv;  // empty: none given; "-": standard output
  std::string json;
  std::string html;
  std::optional<bool> open;
  bool protectedMode = false;
  // `--jobs`: threads that check, the plug-in's included; unset: one. Parsing
  // ahead does not yet pay for its second thread, so it is asked for.
  std::optional<unsigned> jobs;
  std::string registryDir;
  std::string pluginsDir;
  bool menus = false;    // list the menu bar and stop
  bool gui = false;      // the host as a desktop window; the source only preselects
  bool quiet = false;    // errors alone on the terminal: no results, summary, notes or progress
  bool verbose = false;  // a line for each file as it is checked
  bool progress = true;  // the progress line, on a terminal
  bool help = false;
  bool version = false;
};

}  // namespace host

#endif  // HOST_APP_RUN_REQUEST_H_
