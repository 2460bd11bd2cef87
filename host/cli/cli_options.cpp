#include "host/cli/cli_options.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/app/utf8_path.h"
#include "host/cli/list_options.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;  // the plug-in has its own word for an empty path
  if (path == "-") return path;   // standard output, for a report
  std::error_code ec;
  const fs::path absolute = fs::absolute(PathFromUtf8(path), ec);
  return ec ? path : Utf8FromPath(absolute.lexically_normal());
}

// What a run is told to do: the state the options change.
struct ParseState {
  CliParse parse;
  int sources = 0;

  // The first source is the dialog's; every one runs in turn.
  void SetSource(RunSource source, const std::string& path) {
    if (sources++ == 0) {
      parse.options.source = source;
      parse.options.path = path;
    }
    parse.options.sources.push_back({source, path});
  }

  void SetReport(const std::string& spelled, const std::string& value, std::string& report) {
    report = Absolute(value);
    if (value.empty()) parse.error = "option '" + spelled + "' needs a file name";
  }
};

// `spelled` is the option as given (without an inline value), `value` its
// value when it takes one.
using Apply = void (*)(ParseState& state, const std::string& spelled, const std::string& value);

struct OptionRow {
  const char* shortName;  // "-r", or none
  const char* longName;   // "--recursive"; none for the bare PATH and a group's heading
  const char* valueName;  // "FILE" when it takes a value, else none
  const char* help;       // its lines, each ended by '\n'; a heading's name
  Apply apply;
};

// A group of the help's options starts with its heading.
constexpr OptionRow Heading(const char* name) {
  return {nullptr, nullptr, nullptr, name, nullptr};
}

bool IsHeading(const OptionRow& row) {
  return row.longName == nullptr && row.valueName == nullptr;
}

void SourceFromPath(ParseState& state, const std::string& path) {
  std::error_code ec;
  const std::string absolute = Absolute(path);
  state.parse.barePaths.push_back(absolute);
  state.SetSource(fs::is_directory(PathFromUtf8(path), ec) ? RunSource::kFolder : RunSource::kFile, absolute);
}

RunRequest& Options(ParseState& state) {
  return state.parse.options;
}

constexpr unsigned kMostJobs = 256;

void SetJobs(ParseState& state, const std::string& value) {
  unsigned jobs = 0;
  bool number = !value.empty() && value.size() <= 3;
  for (const char c : value) {
    number = number && c >= '0' && c <= '9';
    if (number) jobs = jobs * 10 + static_cast<unsigned>(c - '0');
  }
  if (!number || jobs < 1 || jobs > kMostJobs) {
    state.parse.error = "invalid number '" + value + "' for --jobs: use a whole number from 1 to " +
                        std::to_string(kMostJobs);
    return;
  }
  Options(state).jobs = jobs;
}

const OptionRow kOptionRows[] = {
    Heading("Sources"),
    {nullptr, nullptr, "PATH",
     "a PDF file, or a folder of PDF files; several PATHs (and\n"
     "--file, --folder) run in turn into one report\n",
     nullptr},
    {nullptr, "--file", "PDF", "check one PDF file\n",
     [](ParseState& s, const std::string&, const std::string& v) {
       s.SetSource(RunSource::kFile, Absolute(v));
     }},
    {nullptr, "--folder", "DIR",
     "check every PDF file of a folder, each folder's entries\n"
     "in name order (letter case ignored first)\n",
     [](ParseState& s, const std::string&, const std::string& v) {
       s.SetSource(RunSource::kFolder, Absolute(v));
     }},
    {nullptr, "--active", "PDF", "open PDF in the host and check it as the active document\n",
     [](ParseState& s, const std::string&, const std::string& v) {
       s.SetSource(RunSource::kActive, Absolute(v));
     }},
    {nullptr, "--files-from", "FILE",
     "check the files FILE lists ('-': standard input), one\n"
     "path a line, in its order; a path that names no file\n"
     "fails, named\n",
     [](ParseState& s, const std::string&, const std::string& v) {
       s.parse.error = AddFileList(Options(s), v);
     }},
    {"-r", "--recursive", nullptr, "include the folder's subfolders\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).recursive = true; }},
    {nullptr, "--no-recursive", nullptr, "leave them out, also when the dialog remembered them\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).recursive = false; }},
    {"-0", "--null", nullptr, "the list's paths each end in a NUL character, not a line end\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).nulSeparated = true; }},
    {nullptr, "--exclude", "GLOB",
     "leave out of a folder's walk each file and subfolder whose\n"
     "path below the folder matches GLOB (*, ?, **, [...]; one\n"
     "without '/' matches a name at any depth); repeatable\n",
     [](ParseState& s, const std::string&, const std::string& v) {
       s.parse.error = AddExclude(Options(s), v);
     }},
    Heading("Reports"),
    {"-o", "--csv", "FILE",
     "write the results to the CSV report FILE; without a\n"
     "report a single file or the active document is answered\n"
     "in a message\n",
     [](ParseState& s, const std::string& spelled, const std::string& v) {
       s.SetReport(spelled, v, Options(s).csv);
     }},
    {nullptr, "--json", "FILE", "also (or instead) write a JSON report\n",
     [](ParseState& s, const std::string& spelled, const std::string& v) {
       s.SetReport(spelled, v, Options(s).json);
     }},
    {nullptr, "--html", "FILE",
     "also (or instead) write a self-contained HTML page\n"
     "FILE '-' is standard output (one report at most); every\n"
     "message then goes to standard error. An existing report\n"
     "is replaced; none may be a file checked, a name ending\n"
     "in .pdf, or a folder\n",
     [](ParseState& s, const std::string& spelled, const std::string& v) {
       s.SetReport(spelled, v, Options(s).html);
     }},
    {nullptr, "--open", nullptr,
     "open the HTML page, else the CSV report, in its associated\n"
     "program afterwards (a warning when none can open it)\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).open = true; }},
    {nullptr, "--no-open", nullptr, "do not, also when the dialog remembered it\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).open = false; }},
    Heading("Policy"),
    {nullptr, "--require", "WHAT",
     "end with status 3 unless every file checked declares WHAT:\n"
     "tagged, pdf-ua (any part), pdf-ua-1, pdf-ua-2, pdf-a (any),\n"
     "pdf-a-2 (that part, any level), pdf-a-2b (that part and\n"
     "level); repeatable, each must hold\n",
     [](ParseState& s, const std::string&, const std::string& v) {
       s.parse.error = AddRequirement(Options(s), v);
     }},
    Heading("Output"),
    {"-q", "--quiet", nullptr, "print only errors: no results, summary or progress\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).quiet = true; }},
    {"-v", "--verbose", nullptr, "also name each file on standard error as it is checked\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).verbose = true; }},
    {nullptr, "--no-progress", nullptr, "draw no progress line on a terminal\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).progress = false; }},
    {"-h", "--help", nullptr, "show this help and exit\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).help = true; }},
    {"-V", "--version", nullptr, "show the version and exit\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).version = true; }},
    Heading("Protected mode"),
    {nullptr, "--protected-mode", nullptr,
     "run the plug-in sandboxed: its housekeeping goes through\n"
     "the broker program, its pickers through the host; on\n"
     "Linux it may read only the source named and write only\n"
     "the report file and its private temporary folder\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).protectedMode = true; }},
    Heading("Host"),
    {nullptr, "--registry", "DIR",
     "keep the settings in the registry store in DIR\n"
     "(POSIX; same as VANTREL_REGISTRY_DIR)\n",
     [](ParseState& s, const std::string&, const std::string& v) { Options(s).registryDir = Absolute(v); }},
    {nullptr, "--plugins", "DIR", "load plug-in modules from DIR (same as VERILUNE_PLUGINS_DIR)\n",
     [](ParseState& s, const std::string&, const std::string& v) { Options(s).pluginsDir = Absolute(v); }},
    {"-j", "--jobs", "N",
     "check on N threads: the host opens and parses the next\n"
     "files while the plug-in checks one (default: 1, one\n"
     "thread)\n",
     [](ParseState& s, const std::string&, const std::string& v) { SetJobs(s, v); }},
    {nullptr, "--menus", nullptr, "load the plug-ins, show the menu bar and stop\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).menus = true; }},
    {nullptr, "--gui", nullptr,
     "show the host window with its menus and open the dialog\n"
     "in it; the source given is preselected there\n",
     [](ParseState& s, const std::string&, const std::string&) { Options(s).gui = true; }},
};

const OptionRow* FindOption(const std::string& spelled) {
  for (const OptionRow& row : kOptionRows) {
    if (row.longName == nullptr) continue;
    if (spelled == row.longName || (row.shortName != nullptr && spelled == row.shortName)) return &row;
  }
  return nullptr;
}

// Where the descriptions start. help2man takes an option's text to begin
// after two spaces, so a longer option goes on a line of its own.
constexpr size_t kHelpColumn = 23;

void AppendRow(std::string& text, const OptionRow& row) {
  std::string left = "  ";
  if (row.shortName != nullptr) {
    left += std::string(row.shortName) + ", ";
  } else if (row.longName != nullptr) {
    left += "    ";
  }
  if (row.longName != nullptr) left += row.longName;
  if (row.valueName != nullptr) left += std::string(row.longName != nullptr ? " " : "") + row.valueName;
  if (left.size() + 2 > kHelpColumn) left += "\n" + std::string(kHelpColumn, ' ');
  left.resize(left.size() < kHelpColumn ? kHelpColumn : left.size(), ' ');
  text += left;
  for (const char* line = row.help; *line != '\0';) {
    const char* end = std::strchr(line, '\n');
    if (line != row.help) text += std::string(kHelpColumn, ' ');
    text.append(line, end + 1);
    line = end + 1;
  }
}

// Each group under its heading; a group without options is left out.
void AppendGroups(std::string& text) {
  const char* heading = nullptr;
  for (const OptionRow& row : kOptionRows) {
    if (IsHeading(row)) {
      heading = row.help;
      continue;
    }
    if (heading != nullptr) text += std::string("\n") + heading + ":\n";
    heading = nullptr;
    AppendRow(text, row);
  }
}

}  // namespace

std::string Usage() {
  std::string text =
      "Usage: verilune [OPTIONS] [PATH...]\n"
      "\n"
      "Tells, for PDF files, whether they are tagged and whether their XMP metadata\n"
      "identifies them as PDF/UA (which part) and PDF/A (which part and level).\n"
      "Runs the Verilune plug-in module (VANTVerilune.api) in a stand-in host and\n"
      "drives its dialog through the menu command Extensions > Vantrel > Verilune...\n"
      "Without a source, the run repeats with the settings the dialog remembered\n"
      "and says which source it reruns.\n";
  AppendGroups(text);
  text +=
      "\n"
      "Results go to standard output, warnings and errors to standard error. Each\n"
      "file that does not open, or whose checks fail, is named there with the reason,\n"
      "and so is each folder of a folder run that could not be read:\n"
      "  verilune: cannot open 'PATH': it needs a password\n"
      "  verilune: cannot read folder 'DIR': Permission denied\n"
      "A report that cannot be created is followed by the system's reason, and a\n"
      "folder run that finds no PDF file says so.\n"
      "Ctrl-C (or SIGTERM) during a folder run stops it after the file in hand; the\n"
      "report keeps the complete rows written so far.\n"
      "\n"
      "Exit status: 0 success; 1 a file could not be opened or processed, a folder\n"
      "could not be read, or the CSV report could not be created; 2 bad usage or a\n"
      "validation message (nothing was written); 3 a checked file does not meet a\n"
      "--require; 4 no PDF file to check was found; 130 interrupted (Ctrl-C,\n"
      "Ctrl-Break, SIGINT); 143 terminated (SIGTERM).\n"
      "\n"
      "The checks read what a file declares (its MarkInfo and its XMP metadata) and\n"
      "validate nothing. A PDF/UA declaration of an untagged file is not counted:\n"
      "PDF/UA is \"No\" unless the file is also tagged, and the JSON and HTML reports\n"
      "show such a file as \"declared, not tagged\" in a field of its own (the CSV\n"
      "stays as it is). Files the PDF library repaired on opening (it warned while\n"
      "reading them) are marked \"repaired\" in the JSON and HTML reports.\n"
      "\n"
      "Examples:\n"
      "  verilune docs -r --html report.html --open\n"
      "      every PDF file of docs and its subfolders, shown as a page in the browser\n"
      "  verilune -rq docs --json - | jq '.summary'\n"
      "      in a script: the JSON report on standard output, nothing else but errors\n"
      "  verilune report.pdf\n"
      "      whether one file is tagged and what it declares, in a message\n";
  return text;
}

CliParse ParseCommandLine(const std::vector<std::string>& args) {
  ParseState state;
  std::string& error = state.parse.error;
  for (size_t i = 0; i < args.size() && error.empty(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      if (const size_t eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg.resize(eq);
      }
    }
    if (const OptionRow* row = FindOption(arg)) {
      std::string value;
      if (row->valueName == nullptr) {
        if (inlineValue) {
          error = "option '" + arg + "' takes no value";
          continue;
        }
      } else if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 >= args.size()) {
        error = "option '" + arg + "' needs a value";
        continue;
      } else {
        value = args[++i];
      }
      row->apply(state, arg, value);
    } else if (arg == "--") {
      for (++i; i < args.size(); ++i) SourceFromPath(state, args[i]);
    } else if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-') {
      // Short options together ("-rq"); the one that takes a value ends the
      // group with the rest as its value ("-or.csv"), else takes the next
      // argument ("-ro r.csv").
      for (size_t at = 1; at < arg.size() && error.empty(); ++at) {
        const std::string spelled = {'-', arg[at]};
        const OptionRow* shortRow = FindOption(spelled);
        if (shortRow == nullptr) {
          error = "unknown option '" + spelled + "' in '" + arg + "'";
        } else if (shortRow->valueName == nullptr) {
          shortRow->apply(state, spelled, {});
        } else if (at + 1 < arg.size()) {
          shortRow->apply(state, spelled, arg.substr(at + 1));
          break;
        } else if (i + 1 < args.size()) {
          shortRow->apply(state, spelled, args[++i]);
        } else {
          error = "option '" + spelled + "' needs a value";
        }
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option '" + args[i] + "'";
    } else {
      SourceFromPath(state, arg);
    }
  }
  if (!error.empty()) return state.parse;
  const RunRequest& o = state.parse.options;
  const int toStandardOutput = (o.csv == "-") + (o.json == "-") + (o.html == "-");
  bool active = false;
  for (const RunSourceChoice& choice : o.sources) active = active || choice.source == RunSource::kActive;
  if (std::string lists = CheckListOptions(o); !lists.empty()) {
    error = lists;
  } else if (toStandardOutput > 1) {
    error = "only one report can go to standard output ('-')";
  } else if (o.quiet && o.verbose) {
    error = "--quiet and --verbose ask for opposites: give one";
  } else if (state.sources > 1 && active) {
    error = "--active checks the one document it opens: give no other source";
  } else if (state.sources > 1 && !WantsReport(o) && !OnlyFiles(o)) {
    error = "several sources go into one report: name it with --csv, --json or --html";
  } else if (o.open.value_or(false) && WantsReport(o) && (o.html.empty() || o.html == "-") &&
             (o.csv.empty() || o.csv == "-")) {
    error = "--open opens the HTML page, else the CSV report: name one with --html FILE or --csv FILE";
  } else if (o.open.value_or(false) && o.protectedMode &&
             ((!o.html.empty() && o.html != "-") || state.sources > 1)) {
    // Confined, the host can start no program; only the plug-in's own CSV
    // report is opened, by the broker.
    error =
        "--open with --protected-mode opens the CSV report the plug-in writes: give one source, --csv FILE "
        "and no --html";
  } else if (o.gui && (WantsReport(o) || o.open.value_or(false) || o.menus)) {
    // In the window the user names the report and opens it; the menus are shown.
    error = "--gui takes no --csv, --json, --html, --open or --menus: the window asks for them";
  } else if (o.gui && o.protectedMode) {
    // Confined, the process may read only what was named before it started;
    // the window's pickers choose sources and reports afterwards.
    error =
        "--gui does not run with --protected-mode: the window picks sources and reports after the "
        "process is confined, where it may not read or write them; run protected checks from the "
        "command line";
  }
  return state.parse;
}

bool WantsReport(const RunRequest& options) {
  return !options.csv.empty() || !options.json.empty() || !options.html.empty();
}

bool EndsWithPdfIgnoringCase(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tail == ".pdf";
}

namespace {

// Where writing `path` would land: through its links, also one to a file not
// made yet, and its folders' links.
fs::path Resolved(fs::path path) {
  std::error_code ec;
  // As many links as the system follows before it gives up.
  for (int links = 0; links < 40 && fs::is_symlink(path, ec); ++links) {
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : resolved;
}

// Whether `a` and `b` name one file: the same file on disk when both exist,
// the same place through links, else the same absolute path.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec)) return true;
  // Where resolving fails, each side falls back to its normal form: the same
  // absolute path then still matches.
  return Resolved(PathFromUtf8(a)) == Resolved(PathFromUtf8(b));
}

}  // namespace

std::string CheckReportPath(const RunRequest& options) {
  struct Target {
    const char* kind;
    const char* ending;
    const std::string* path;
  };
  const Target targets[] = {{"report", ".csv", &options.csv},
                            {"JSON report", ".json", &options.json},
                            {"HTML report", ".html", &options.html}};
  for (const auto& [kind, ending, target] : targets) {
    // Standard output replaces nothing.
    if (target->empty() || *target == "-") continue;
    const std::string& report = *target;
    for (const RunSourceChoice& source : options.sources) {
      const bool checkedFile = source.source == RunSource::kFile || source.source == RunSource::kActive;
      if (checkedFile && !source.path.empty() && SameFile(report, source.path)) {
        return std::string("the ") + kind + " '" + report +
               "' would replace the file being checked; name another report";
      }
    }
    // A report never takes a PDF's name: in a folder run it could be one of
    // the files being checked, and anywhere it would destroy a document.
    if (EndsWithPdfIgnoringCase(report)) {
      return std::string("the ") + kind + " '" + report +
             "' would replace a PDF file; name a report ending in " + ending;
    }
    std::error_code ec;
    if (fs::is_directory(PathFromUtf8(report), ec)) {
      return std::string("the ") + kind + " '" + report + "' is a folder; name a file in it";
    }
    // Two reports written to one file would leave a mix of both.
    for (const Target& earlier : targets) {
      if (earlier.path == target) break;
      if (earlier.path->empty() || *earlier.path == "-" || !SameFile(*earlier.path, report)) continue;
      return std::string("the ") + kind + " '" + report + "' and the " + earlier.kind + " '" + *earlier.path +
             "' are one file; name a file for each";
    }
  }
  return {};
}

std::string CheckBarePaths(const CliParse& parse) {
  for (const std::string& path : parse.barePaths) {
    // Unlike --file, a bare PATH that names nothing is not yet a file or a
    // folder: the plug-in would take it for a file that did not open.
    std::error_code ec;
    if (fs::status(PathFromUtf8(path), ec).type() == fs::file_type::not_found)
      return "no such file or folder: '" + path + "'";
  }
  return {};
}

std::string CheckSourcePaths(const RunRequest& options) {
  for (const RunSourceChoice& choice : options.sources) {
    RunRequest one = options;
    one.source = choice.source;
    one.path = choice.path;
    one.sources.clear();
    if (std::string error = CheckSourcePaths(one); !error.empty()) return error;
  }
  std::error_code ec;
  switch (options.source) {
    case RunSource::kFile:
      if (!options.path.empty() && fs::is_directory(PathFromUtf8(options.path), ec)) {
        return "--file wants a PDF file, but '" + options.path + "' is a folder (use --folder)";
      }
      break;
    case RunSource::kFolder:
      if (!options.path.empty() && !fs::is_directory(PathFromUtf8(options.path), ec)) {
        return fs::exists(PathFromUtf8(options.path), ec)
                   ? "--folder wants a folder, but '" + options.path + "' is not one"
                   : "no such folder: '" + options.path + "'";
      }
      break;
    case RunSource::kActive:
      if (!options.path.empty() && fs::is_directory(PathFromUtf8(options.path), ec)) {
        return "--active wants a PDF file, but '" + options.path + "' is a folder";
      }
      break;
    case RunSource::kRemembered:
      break;
  }
  return {};
}

}  // namespace host
