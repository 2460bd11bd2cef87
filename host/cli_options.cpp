/*
 * Turns the command line's arguments into options and checks the paths they name before a run.
 * ParseCommandLine reads the arguments left to right, makes every path absolute and lexically
 * normal through Absolute, and stops at the first error; the combinations it refuses are checked
 * after the loop. CheckReportPath and CheckSourcePaths then look at the file system for the
 * options parsed, each returning an empty string when nothing is wrong and a message otherwise.
 */
#include "host/cli_options.h"

#include <filesystem>
#include <system_error>

#include "host/utf8_path.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;  // the plug-in has its own word for an empty path
  std::error_code ec;
  // When the path cannot be made absolute it is kept as given rather than failing the parse.
  const fs::path absolute = fs::absolute(PathFromUtf8(path), ec);
  // lexically_normal resolves "." and ".." by text alone, so "/a/./b/../c" becomes "/a/c"; links
  // are not followed.
  return ec ? path : Utf8FromPath(absolute.lexically_normal());
}

}  // namespace

// The help text; the option names it lists match the branches of ParseCommandLine.
const char kUsage[] =
    "Usage: verilune [OPTIONS] [PATH]\n"
    "\n"
    "Tells, for PDF files, whether they are tagged and whether their XMP metadata\n"
    "identifies them as PDF/UA (which part) and PDF/A (which part and level).\n"
    "Runs the Verilune plug-in module (VANTVerilune.api) in a stand-in host and\n"
    "drives its dialog through the menu command Extensions > Vantrel > Verilune...\n"
    "\n"
    "Source (one of):\n"
    "  PATH                 a PDF file, or a folder of PDF files\n"
    "      --file PDF       check one PDF file\n"
    "      --folder DIR     check every PDF file of a folder, each folder's entries\n"
    "                       in name order (letter case ignored first)\n"
    "      --active PDF     open PDF in the host and check it as the active document\n"
    "  Without a source, the run repeats with the settings the dialog remembered\n"
    "  and says which source it reruns.\n"
    "\n"
    "Options:\n"
    "  -r, --recursive      include the folder's subfolders\n"
    "      --no-recursive   leave them out, also when the dialog remembered them\n"
    "  -o, --csv FILE       write the results to the CSV report FILE; without it a\n"
    "                       single file or the active document is answered in a\n"
    "                       message. An existing FILE is replaced; FILE may not be\n"
    "                       the file checked, a name ending in .pdf, or a folder\n"
    "      --open           open the CSV report in its associated program afterwards\n"
    "                       (a warning when no program can be started)\n"
    "      --no-open        do not, also when the dialog remembered it\n"
    "      --protected-mode\n"
    "                       run the plug-in sandboxed: its housekeeping goes through\n"
    "                       the broker program, its pickers through the host; on\n"
    "                       Linux it may read only the source named and write only\n"
    "                       the report file and its private temporary folder\n"
    "      --registry DIR   keep the settings in the registry store in DIR\n"
    "                       (POSIX; same as VANTREL_REGISTRY_DIR)\n"
    "      --plugins DIR    load plug-in modules from DIR (same as VERILUNE_PLUGINS_DIR)\n"
    "      --menus          load the plug-ins, show the menu bar and stop\n"
    "      --gui            show the host window with its menus and open the dialog\n"
    "                       in it; the source given is preselected there\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Results go to standard output, warnings and errors to standard error. Each\n"
    "file that does not open, or whose checks fail, is named there with the reason:\n"
    "  verilune: cannot open 'PATH': it needs a password\n"
    "A report that cannot be created is followed by the system's reason, and a\n"
    "folder run that finds no PDF file says so.\n"
    "Ctrl-C (or SIGTERM) during a folder run stops it after the file in hand; the\n"
    "report keeps the complete rows written so far.\n"
    "\n"
    "Exit status: 0 success; 1 a file could not be opened or processed, or the CSV\n"
    "report could not be created; 2 bad usage or a validation message (nothing was\n"
    "written); 130 interrupted (Ctrl-C, Ctrl-Break, SIGINT); 143 terminated (SIGTERM).\n";

CliParse ParseCommandLine(const std::vector<std::string>& args) {
  CliParse parse;
  CliOptions& o = parse.options;
  // Counts every source given, so more than one is refused after the loop instead of the last one
  // silently winning.
  int sources = 0;
  auto setSource = [&](CliSource source, const std::string& path) {
    ++sources;
    o.source = source;
    o.path = path;
  };
  // The loop stops at the first error; the remaining arguments are not looked at.
  for (size_t i = 0; i < args.size() && parse.error.empty(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Only long options take "=value"; "-o=x" is not split and so is an unknown option.
    if (arg.rfind("--", 0) == 0) {
      if (const size_t eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        // arg keeps only the option's name, so the comparisons and error texts below use it.
        arg.resize(eq);
      }
    }
    // The value of an option that takes one: inline, or the next argument.
    auto value = [&](std::string* out) {
      if (inlineValue) {
        *out = *inlineValue;
        return true;
      }
      // A value-taking option as the last argument is an error; otherwise the next argument is
      // taken whatever it holds, so "--csv --open" names a report called "--open".
      if (i + 1 >= args.size()) {
        parse.error = "option '" + arg + "' needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    auto noValue = [&] {
      // An inline value on a flag, as in "--open=yes", is an error rather than ignored.
      if (inlineValue) parse.error = "option '" + arg + "' takes no value";
      return !inlineValue;
    };
    std::string v;
    if (arg == "-h" || arg == "--help") {
      if (noValue()) o.help = true;
    } else if (arg == "--version") {
      if (noValue()) o.version = true;
    } else if (arg == "--file") {
      if (value(&v)) setSource(CliSource::kFile, Absolute(v));
    } else if (arg == "--folder") {
      if (value(&v)) setSource(CliSource::kFolder, Absolute(v));
    } else if (arg == "--active") {
      if (value(&v)) setSource(CliSource::kActive, Absolute(v));
    } else if (arg == "-r" || arg == "--recursive") {
      if (noValue()) o.recursive = true;
    } else if (arg == "--no-recursive") {
      // Later flags override earlier ones: "-r --no-recursive" leaves subfolders out.
      if (noValue()) o.recursive = false;
    } else if (arg == "-o" || arg == "--csv") {
      if (value(&v)) {
        o.csv = Absolute(v);
        // An empty name, as in "--csv=", is refused; Absolute has left it empty.
        if (v.empty()) parse.error = "option '" + arg + "' needs a file name";
      }
    } else if (arg == "--menus") {
      if (noValue()) o.menus = true;
    } else if (arg == "--gui") {
      if (noValue()) o.gui = true;
    } else if (arg == "--open") {
      if (noValue()) o.open = true;
    } else if (arg == "--no-open") {
      if (noValue()) o.open = false;
    } else if (arg == "--protected-mode") {
      if (noValue()) o.protectedMode = true;
    } else if (arg == "--registry") {
      if (value(&v)) o.registryDir = Absolute(v);
    } else if (arg == "--plugins") {
      if (value(&v)) o.pluginsDir = Absolute(v);
    } else if (arg == "--") {
      // Every argument after "--" is a path, even one starting with a dash; each counts as a
      // source, so two of them are refused below.
      for (++i; i < args.size(); ++i) {
        std::error_code ec;
        // A folder becomes a folder source and anything else, a missing path included, a file
        // source; ec turns any error into "not a folder".
        setSource(fs::is_directory(PathFromUtf8(args[i]), ec) ? CliSource::kFolder : CliSource::kFile,
                  Absolute(args[i]));
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      parse.error = "unknown option '" + args[i] + "'";
    } else {
      // Reached also by a lone "-", which is taken as a path.
      std::error_code ec;
      setSource(fs::is_directory(PathFromUtf8(arg), ec) ? CliSource::kFolder : CliSource::kFile,
                Absolute(arg));
    }
  }
  // Checked after the loop so the count covers every argument, as in "a.pdf --folder b".
  if (parse.error.empty() && sources > 1) parse.error = "give one source: PATH, --file, --folder or --active";
  // In the window the user names the report and opens it; the menus are shown.
  if (parse.error.empty() && o.gui && (!o.csv.empty() || o.open || o.menus))
    parse.error = "--gui takes no --csv, --open or --menus: the window asks for them";
  // Confined, the process may read only what was named before it started;
  // the window's pickers choose sources and reports afterwards.
  if (parse.error.empty() && o.gui && o.protectedMode)
    parse.error =
        "--gui does not run with --protected-mode: the window picks sources and reports after the "
        "process is confined, where it may not read or write them; run protected checks from the "
        "command line";
  return parse;
}

namespace {

// Compares only the last four bytes, folding ASCII capitals, so "Report.PDF" matches and "x.pdfx"
// does not.
bool EndsWithPdfIgnoringCase(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tail == ".pdf";
}

// Whether `a` and `b` name one file: the same file on disk when both exist,
// else the same absolute path.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent fails with ec set when either path is missing, and then the normalized text of the
  // two paths decides.
  if (fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec)) return true;
  return PathFromUtf8(a).lexically_normal() == PathFromUtf8(b).lexically_normal();
}

}  // namespace

std::string CheckReportPath(const CliOptions& options) {
  // Without a report there is nothing here to check.
  if (options.csv.empty()) return {};
  const std::string& csv = options.csv;
  // Only file and active-document runs have one file the report could overwrite; folder runs rely
  // on the .pdf rule below.
  const bool checkedFile = options.source == CliSource::kFile || options.source == CliSource::kActive;
  // An empty source path is not compared.
  if (checkedFile && !options.path.empty() && SameFile(csv, options.path)) {
    return "the report '" + csv + "' would replace the file being checked; name another report";
  }
  // A report never takes a PDF's name: in a folder run it could be one of the
  // files being checked, and anywhere it would destroy a document.
  if (EndsWithPdfIgnoringCase(csv)) {
    return "the report '" + csv + "' would replace a PDF file; name a report ending in .csv";
  }
  std::error_code ec;
  // ec makes a missing report path count as not a folder, so a report yet to be created passes.
  if (fs::is_directory(PathFromUtf8(csv), ec)) {
    return "the report '" + csv + "' is a folder; name a file in it";
  }
  return {};
}

std::string CheckSourcePaths(const CliOptions& options) {
  // ec is shared by every test here: any file system error reads as "not a folder" or "does not
  // exist".
  std::error_code ec;
  switch (options.source) {
    case CliSource::kFile:
      // Only a folder is refused; a missing or unreadable path passes this check.
      if (!options.path.empty() && fs::is_directory(PathFromUtf8(options.path), ec)) {
        return "--file wants a PDF file, but '" + options.path + "' is a folder (use --folder)";
      }
      break;
    case CliSource::kFolder:
      if (!options.path.empty() && !fs::is_directory(PathFromUtf8(options.path), ec)) {
        // A path that exists but is no folder, such as a PDF file, gets a different message from
        // one that does not exist.
        return fs::exists(PathFromUtf8(options.path), ec)
                   ? "--folder wants a folder, but '" + options.path + "' is not one"
                   : "no such folder: '" + options.path + "'";
      }
      break;
    case CliSource::kActive:
      if (!options.path.empty() && fs::is_directory(PathFromUtf8(options.path), ec)) {
        return "--active wants a PDF file, but '" + options.path + "' is a folder";
      }
      break;
    // There is no path given to check.
    case CliSource::kRemembered:
      break;
  }
  // An empty string means the source paths passed these checks.
  return {};
}

}  // namespace host
