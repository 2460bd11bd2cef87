// The command line's own pieces: options, message routing, the progress line
// and where the installed host looks for its modules and the broker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/app/install_layout.h"
#include "host/cli/cli_messages.h"
#include "host/cli/cli_options.h"
#include "host/cli/progress_line.h"
#include "host/tables/table_versions.h"
#include "tests/support/memory_pdf_model.h"
#include "tests/support/scoped_temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The parser stores paths absolute and normalised, so expected values are built the same way
// against the current directory.
std::string Abs(const fs::path& p) {
  return fs::absolute(p).lexically_normal().string();
}

TEST(CliOptionsTest, ReadsEveryOption) {
  testing_support::ScopedTempFolder temp;
  const fs::path dir = temp.path();
  // The --folder value is an existing temp folder, so CheckSourcePaths below has nothing to
  // refuse; --csv, --registry and --plugins get relative names that come back absolute.
  const CliParse p = ParseCommandLine({"--folder", dir.string(), "-r", "--csv=out.csv", "--open",
                                       "--protected-mode", "--registry", "reg", "--plugins=plugs"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.source, RunSource::kFolder);
  EXPECT_EQ(p.options.path, Abs(dir));
  EXPECT_EQ(p.options.recursive, true);
  EXPECT_EQ(p.options.csv, Abs("out.csv"));
  EXPECT_EQ(p.options.open, true);
  EXPECT_TRUE(p.options.protectedMode);
  EXPECT_EQ(p.options.registryDir, Abs("reg"));
  EXPECT_EQ(p.options.pluginsDir, Abs("plugs"));
  EXPECT_EQ(CheckSourcePaths(p.options), "");
  EXPECT_FALSE(p.options.gui);

  // --gui with a bare folder path still takes that source and -r, as the second parse shows.
  const CliParse gui = ParseCommandLine({"--gui", dir.string(), "-r"});
  ASSERT_EQ(gui.error, "");
  EXPECT_TRUE(gui.options.gui);
  EXPECT_EQ(gui.options.source, RunSource::kFolder);
  EXPECT_EQ(gui.options.path, Abs(dir));
  EXPECT_TRUE(gui.options.recursive);
}

TEST(CliOptionsTest, ABarePathIsAFolderOrAFile) {
  testing_support::ScopedTempFolder temp;
  const fs::path file = temp.path() / "a.pdf";
  std::ofstream(file) << "%PDF";
  // A bare path is classed by what is on disk: an existing folder becomes a folder source, and
  // anything else, even a missing name, becomes a file source.
  EXPECT_EQ(ParseCommandLine({temp.path().string()}).options.source, RunSource::kFolder);
  EXPECT_EQ(ParseCommandLine({file.string()}).options.source, RunSource::kFile);
  EXPECT_EQ(ParseCommandLine({(temp.path() / "missing.pdf").string()}).options.source, RunSource::kFile);
  // A bare PATH that names nothing is refused before anything runs; --file
  // leaves a missing file to the plug-in.
  for (const fs::path& missing : {temp.path() / "missing.pdf", temp.path() / "typo" / "deeper", file / "x"}) {
    // The three paths miss at different depths: a file, a chain of two missing folders, and a name
    // under a file; each gives the same message with its absolute path.
    EXPECT_EQ(CheckBarePaths(ParseCommandLine({missing.string(), "-r", "--csv", "x.csv"})),
              "no such file or folder: '" + Abs(missing) + "'");
  }
  // With two bare paths, the missing second one is named, so every bare path is checked and not
  // only the first.
  EXPECT_EQ(CheckBarePaths(ParseCommandLine({file.string(), "--", (temp.path() / "gone").string()})),
            "no such file or folder: '" + Abs(temp.path() / "gone") + "'");
  EXPECT_EQ(CheckBarePaths(ParseCommandLine({file.string(), temp.path().string()})), "");
  EXPECT_EQ(CheckBarePaths(ParseCommandLine({"--file", (temp.path() / "missing.pdf").string()})), "");
  // After '--' a word starting with '-' is a path, not an option.
  EXPECT_EQ(ParseCommandLine({"--", "-odd.pdf"}).options.path, Abs("-odd.pdf"));
  const CliParse none = ParseCommandLine({});
  EXPECT_EQ(none.error, "");
  // With no source at all the run falls back to the remembered one, and that is no error.
  EXPECT_EQ(none.options.source, RunSource::kRemembered);
  // An empty path is passed on as it is: the plug-in has its own message for it.
  EXPECT_EQ(ParseCommandLine({"--file", ""}).options.path, "");
}

TEST(CliOptionsTest, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Errors cover option syntax first, then clashes between sources, reports, --open,
  // --protected-mode and --gui; cases with an empty error are combinations that must still pass.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--file"}, "option '--file' needs a value"},
      {{"-o"}, "option '-o' needs a value"},
      {{"--csv="}, "option '--csv' needs a file name"},
      {{"--open=yes"}, "option '--open' takes no value"},
      {{"--file", "a.pdf", "--folder", "."},
       "several sources go into one report: name it with --csv, --json or --html"},
      // Files alone are answered each in a message.
      {{"a.pdf", "b.pdf"}, ""},
      {{"--json="}, "option '--json' needs a file name"},
      {{"--html"}, "option '--html' needs a value"},
      {{"a.pdf", "--csv", "-", "--html", "-"}, "only one report can go to standard output ('-')"},
      {{"--active", "a.pdf", "b.pdf", "-o", "r.csv"},
       "--active checks the one document it opens: give no other source"},
      {{"a.pdf", "--json", "r.json", "--open"},
       "--open opens the HTML page, else the CSV report: name one with --html FILE or --csv FILE"},
      {{"a.pdf", "-o", "-", "--open"},
       "--open opens the HTML page, else the CSV report: name one with --html FILE or --csv FILE"},
      {{"a.pdf", "--html", "-", "--json", "r.json", "--open"},
       "--open opens the HTML page, else the CSV report: name one with --html FILE or --csv FILE"},
      // The page, else the CSV report, whoever writes it.
      {{"a.pdf", "--html", "r.html", "--open"}, ""},
      {{"a.pdf", "--html", "-", "--csv", "r.csv", "--open"}, ""},
      {{"a.pdf", "b.pdf", "-o", "all.csv", "--open"}, ""},
      {{"a.pdf", "-o", "r.csv", "--open"}, ""},
      // Confined, only the broker can start the opener, for the plug-in's CSV.
      {{"a.pdf", "-o", "r.csv", "--open", "--protected-mode"}, ""},
      {{"a.pdf", "--html", "r.html", "--open", "--protected-mode"},
       "--open with --protected-mode opens the CSV report the plug-in writes: give one source, --csv FILE "
       "and no --html"},
      {{"a.pdf", "b.pdf", "-o", "all.csv", "--open", "--protected-mode"},
       "--open with --protected-mode opens the CSV report the plug-in writes: give one source, --csv FILE "
       "and no --html"},
      // Switching it off is always allowed.
      {{"a.pdf", "b.pdf", "-o", "all.csv", "--no-open"}, ""},
      {{"a.pdf", "--json", "r.json", "--open", "--no-open"}, ""},
      {{"--gui=yes"}, "option '--gui' takes no value"},
      {{"--gui", "--csv", "r.csv"},
       "--gui takes no --csv, --json, --html, --open or --menus: the window asks for them"},
      {{"--gui", "--html", "r.html"},
       "--gui takes no --csv, --json, --html, --open or --menus: the window asks for them"},
      {{"--open", "--gui"},
       "--gui takes no --csv, --json, --html, --open or --menus: the window asks for them"},
      {{"--gui", "--menus"},
       "--gui takes no --csv, --json, --html, --open or --menus: the window asks for them"},
      {{"--gui", "--no-open"}, ""},
      {{"--gui", "--protected-mode"},
       "--gui does not run with --protected-mode: the window picks sources and reports after the process is "
       "confined, where it may not read or write them; run protected checks from the command line"},
  };
  // Each case is parsed on its own; only its first argument labels a failure, so cases that start
  // alike are told apart by their place in the list.
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];
}

TEST(CliOptionsTest, SeveralSourcesAndReports) {
  testing_support::ScopedTempFolder temp;
  const fs::path dir = temp.path();
  // Three sources of mixed kinds in one run, with all three kinds of report; '-' sends the CSV to
  // standard output.
  const CliParse p = ParseCommandLine(
      {"a.pdf", dir.string(), "--file", "b.pdf", "-r", "-o", "-", "--json", "r.json", "--html=r.html"});
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.options.sources.size(), 3u);
  // source and path mirror the first entry of sources.
  EXPECT_EQ(p.options.source, RunSource::kFile);
  EXPECT_EQ(p.options.path, Abs("a.pdf"));
  EXPECT_EQ(p.options.sources[1].source, RunSource::kFolder);
  EXPECT_EQ(p.options.sources[1].path, Abs(dir));
  EXPECT_EQ(p.options.sources[2].path, Abs("b.pdf"));
  EXPECT_EQ(p.options.csv, "-") << "standard output stays as it is";
  EXPECT_EQ(p.options.json, Abs("r.json"));
  EXPECT_EQ(p.options.html, Abs("r.html"));
  // With reports named a report is wanted; a lone file with none named wants none.
  EXPECT_TRUE(WantsReport(p.options));
  EXPECT_FALSE(WantsReport(ParseCommandLine({"a.pdf"}).options));
  // Each source is checked: the third names a folder as a file.
  EXPECT_EQ(
      CheckSourcePaths(ParseCommandLine({"a.pdf", "b.pdf", "--file", dir.string(), "--json", "-"}).options),
      "--file wants a PDF file, but '" + Abs(dir) + "' is a folder (use --folder)");
}

TEST(CliOptionsTest, SourcePathsOfTheWrongKind) {
  testing_support::ScopedTempFolder temp;
  const fs::path file = temp.path() / "a.pdf";
  std::ofstream(file) << "%PDF";
  const std::string dir = Abs(temp.path());
  // Each kind of source is checked against what is on disk: a folder given to --file or --active,
  // a file or a missing path given to --folder.
  EXPECT_EQ(CheckSourcePaths(ParseCommandLine({"--file", dir}).options),
            "--file wants a PDF file, but '" + dir + "' is a folder (use --folder)");
  EXPECT_EQ(CheckSourcePaths(ParseCommandLine({"--folder", file.string()}).options),
            "--folder wants a folder, but '" + Abs(file) + "' is not one");
  EXPECT_EQ(CheckSourcePaths(ParseCommandLine({"--folder", (temp.path() / "nope").string()}).options),
            "no such folder: '" + Abs(temp.path() / "nope") + "'");
  EXPECT_EQ(CheckSourcePaths(ParseCommandLine({"--active", dir}).options),
            "--active wants a PDF file, but '" + dir + "' is a folder");
  // A missing file is the plug-in's to report.
  EXPECT_EQ(CheckSourcePaths(ParseCommandLine({"--file", (temp.path() / "missing.pdf").string()}).options),
            "");
}

TEST(CliOptionsTest, RememberedChoicesCanBeSwitchedOffTheLastWordWinning) {
  // recursive and open are optional: left unset they keep the remembered choice, a --no- switch
  // sets false, and the later of two opposite switches wins.
  CliParse p = ParseCommandLine({"--no-recursive", "--no-open"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.recursive, false);
  EXPECT_EQ(p.options.open, false);
  // -r then --no-recursive ends false; --no-open then --open ends true.
  p = ParseCommandLine({"-r", "--no-recursive", "--no-open", "--open"});
  EXPECT_EQ(p.options.recursive, false);
  EXPECT_EQ(p.options.open, true);
  p = ParseCommandLine({});
  EXPECT_FALSE(p.options.recursive.has_value()) << "unset: as the dialog remembered";
  EXPECT_FALSE(p.options.open.has_value());
  EXPECT_EQ(ParseCommandLine({"--no-open=1"}).error, "option '--no-open' takes no value");
}

// A report never replaces a source: the checked file, a PDF's name, a folder.
TEST(CliOptionsTest, AReportThatWouldReplaceASourceIsRefused) {
  testing_support::ScopedTempFolder temp;
  const fs::path doc = temp.path() / "doc.pdf";
  const fs::path notes = temp.path() / "notes.txt";
  std::ofstream(doc) << "%PDF";
  std::ofstream(notes) << "text";
  const fs::path old = temp.path() / "old.csv";
  std::ofstream(old) << "old report";
  const std::string dir = Abs(temp.path());
  // The shared tail of the message for a report whose name ends in .pdf in any letter case, which
  // new.PDF and again.Pdf reach as well as some.pdf.
  const std::string pdfRule = "' would replace a PDF file; name a report ending in .csv";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Cases cover a report that is the checked file under the same or another spelling, a report
  // with a PDF name even when nothing is on disk yet, a report that is a folder, and two reports
  // that are one file; empty errors are combinations that must pass.
  const Case cases[] = {
      {{"--file", doc.string(), "--csv", doc.string()},
       "the report '" + Abs(doc) + "' would replace the file being checked; name another report"},
      {{"--file", notes.string(), "--csv", (temp.path() / "." / "notes.txt").string()},
       "the report '" + Abs(notes) + "' would replace the file being checked; name another report"},
      {{"--active", notes.string(), "--csv", notes.string()},
       "the report '" + Abs(notes) + "' would replace the file being checked; name another report"},
      {{"--folder", dir, "-r", "--csv", (temp.path() / "sub" / "some.pdf").string()},
       "the report '" + Abs(temp.path() / "sub" / "some.pdf") + pdfRule},
      {{"--file", doc.string(), "--csv", (temp.path() / "new.PDF").string()},
       "the report '" + Abs(temp.path() / "new.PDF") + pdfRule},
      {{"--csv", (temp.path() / "again.Pdf").string()},
       "the report '" + Abs(temp.path() / "again.Pdf") + pdfRule},
      {{"--folder", dir, "--csv", dir}, "the report '" + dir + "' is a folder; name a file in it"},
      // The host's reports follow the same rules, for every source of a run.
      {{"--file", doc.string(), "--json", doc.string()},
       "the JSON report '" + Abs(doc) + "' would replace the file being checked; name another report"},
      {{dir, notes.string(), "--html", notes.string()},
       "the HTML report '" + Abs(notes) + "' would replace the file being checked; name another report"},
      {{"--folder", dir, "--json", (temp.path() / "r.pdf").string()},
       "the JSON report '" + Abs(temp.path() / "r.pdf") +
           "' would replace a PDF file; name a report ending in .json"},
      {{"--folder", dir, "--html", dir}, "the HTML report '" + dir + "' is a folder; name a file in it"},
      {{"--folder", dir, "--csv", old.string(), "--json", dir},
       "the JSON report '" + dir + "' is a folder; name a file in it"},
      // Standard output replaces nothing.
      {{"--file", doc.string(), "--json", "-"}, ""},
      {{"--file", doc.string(), "--html", "-"}, ""},
      // Replaced, as the save dialog's overwrite question answered yes.
      {{"--folder", dir, "--csv", old.string()}, ""},
      {{"--file", doc.string(), "--csv", (temp.path() / "doc.pdf.csv").string()}, ""},
      {{"--file", doc.string()}, ""},
      // Two reports never share a file: by path, by spelling or by a link.
      {{"--file", doc.string(), "--csv", old.string(), "--html", old.string()},
       "the HTML report '" + Abs(old) + "' and the report '" + Abs(old) +
           "' are one file; name a file for each"},
      {{"--file", doc.string(), "--json", (temp.path() / "r.out").string(), "--html",
        (temp.path() / "sub" / ".." / "r.out").string()},
       "the HTML report '" + Abs(temp.path() / "r.out") + "' and the JSON report '" +
           Abs(temp.path() / "r.out") + "' are one file; name a file for each"},
      {{"--file", doc.string(), "--csv", old.string(), "--json", (temp.path() / "old-link.csv").string()},
       "the JSON report '" + Abs(temp.path() / "old-link.csv") + "' and the report '" + Abs(old) +
           "' are one file; name a file for each"},
      {{"--file", doc.string(), "--csv", (temp.path() / "new-link.csv").string(), "--json",
        (temp.path() / "new.csv").string()},
       "the JSON report '" + Abs(temp.path() / "new.csv") + "' and the report '" +
           Abs(temp.path() / "new-link.csv") + "' are one file; name a file for each"},
      {{"--file", doc.string(), "--csv", old.string(), "--json", (temp.path() / "r.json").string(), "--html",
        (temp.path() / "r.html").string()},
       ""},
  };
  std::error_code linked;
  // The error_code form of create_symlink does not throw; where links cannot be made `linked`
  // holds the error and the cases that go through them are passed over.
  fs::create_symlink(old, temp.path() / "old-link.csv", linked);
  // new-link.csv points at new.csv, which is never created, so two reports are caught as one file
  // before either has been written.
  fs::create_symlink(temp.path() / "new.csv", temp.path() / "new-link.csv", linked);
  for (const Case& c : cases) {
    // Where links cannot be made, the cases through one are left out.
    const bool throughLink = std::any_of(c.args.begin(), c.args.end(),
                                         [](const std::string& arg) { return arg.ends_with("-link.csv"); });
    if (linked && throughLink) continue;
    const CliParse p = ParseCommandLine(c.args);
    // Every case must parse; the refusal under test comes only from CheckReportPath, and the last
    // argument labels a failure.
    ASSERT_EQ(p.error, "") << c.args.back();
    EXPECT_EQ(CheckReportPath(p.options), c.error) << c.args.back();
  }
}

TEST(CliMessagesTest, RoutesEveryMessageOfThePlugin) {
  // The message types the plug-in's messages arrive with; RouteMessage uses the text and the type
  // to choose where a message goes and what exit status it implies.
  constexpr uint32_t kWarning = 0x30, kError = 0x10, kInformation = 0x40;
  struct Case {
    const char* text;
    uint32_t type;
    bool toStdout;
    ExitStatus status;
  };
  // Results, the summary and the export notice go to standard output, while prompts and failures
  // do not. A summary counting 12 failed opens is still printed but yields failure where 0 yields
  // success, and unknown text counts as success.
  const Case cases[] = {
      {"No active PDF in Acrobat. Please open a PDF or select File/Folder option.", kWarning, false,
       kExitUsage},
      {"Please select a PDF file.", kWarning, false, kExitUsage},
      {"Please select a folder.", kWarning, false, kExitUsage},
      {"The folder does not exist:\n/no/such", kWarning, false, kExitUsage},
      {"Failed to open or process the PDF.", kWarning, false, kExitFailure},
      {"Tagged: Yes\nPDF/UA Compliance: PDF/UA-1\nPDF/A Compliance: No", kWarning, true, kExitSuccess},
      {"File: /a.pdf\nTagged: No\nPDF/UA Compliance: No\nPDF/A Compliance: No", kWarning, true, kExitSuccess},
      {"Processing complete.\nFiles processed: 3\nTagged: 1\nPDF/UA compliant: 1\nPDF/A compliant: 1\n"
       "Failed to open: 0",
       kWarning, true, kExitSuccess},
      {"Processing complete.\nFiles processed: 3\nTagged: 1\nPDF/UA compliant: 1\nPDF/A compliant: 1\n"
       "Failed to open: 12",
       kWarning, true, kExitFailure},
      {"The CSV file could not be created:\n/x/y.csv\nIt may be open in another application (e.g. Excel).",
       kError, false, kExitFailure},
      {"CSV export completed successfully!", kInformation, true, kExitSuccess},
      {"Something new", kWarning, false, kExitSuccess},
  };
  for (const Case& c : cases) {
    const MessageRoute route = RouteMessage(c.text, c.type);
    EXPECT_EQ(route.toStandardOutput, c.toStdout) << c.text;
    EXPECT_EQ(route.status, c.status) << c.text;
  }
  // Worse keeps the more serious of two statuses: usage outranks failure, and failure outranks
  // success.
  EXPECT_EQ(Worse(kExitFailure, kExitUsage), kExitUsage);
  EXPECT_EQ(Worse(kExitFailure, kExitSuccess), kExitFailure);
  // A failed file outranks a folder with nothing to check, whichever came first.
  EXPECT_EQ(Worse(kExitNoFiles, kExitFailure), kExitFailure);
  EXPECT_EQ(Worse(kExitFailure, kExitNoFiles), kExitFailure);
  // A folder with nothing to check still outranks a clean success, in either order.
  EXPECT_EQ(Worse(kExitSuccess, kExitNoFiles), kExitNoFiles);
  EXPECT_EQ(Worse(kExitNoFiles, kExitSuccess), kExitNoFiles);
}

TEST(ProgressLineTest, RendersAndClearsOnlyWhenEnabled) {
  // While disabled the line draws nothing, but Render still builds its text, so the bar can be
  // checked without a terminal.
  ProgressLine line(stderr, false);
  line.SetRange(0, 10);
  line.SetPosition(5);
  line.SetStatus("Processing 5 of 10...");
  // Position 5 in the range 0 to 10 fills 15 of the 30 cells.
  EXPECT_EQ(line.Render(), "[###############---------------] Processing 5 of 10...");
  // A position past the end of the range shows as a full bar of 30 hashes.
  line.SetPosition(40);
  EXPECT_EQ(line.Render().substr(0, 32), "[" + std::string(30, '#') + "]");
  // An empty range, 0 to 0, shows an empty bar.
  line.SetRange(0, 0);
  EXPECT_EQ(line.Render().substr(0, 32), "[" + std::string(30, '-') + "]");

  testing_support::ScopedTempFolder temp;
  const fs::path captured = temp.path() / "out.txt";
  // The output goes to a real file so every byte the enabled line writes can be read back.
  std::FILE* out = std::fopen(captured.string().c_str(), "wb");
  ASSERT_NE(out, nullptr);
  {
    ProgressLine drawn(out, true);
    drawn.SetStatus("Processing 1 of 2...");
    for (int i = 0; i < 1000; ++i) drawn.SetPosition(i);  // throttled: drawn once, not a thousand times
    // Clear covers the drawn text with spaces and returns the cursor, which the last check reads
    // from the end of the captured bytes.
    drawn.Clear();
  }
  // A disabled line writes nothing, even on Clear, so the captured text still ends with the
  // enabled line's clear.
  ProgressLine silent(out, false);
  silent.SetStatus("x");
  silent.Clear();
  std::fclose(out);
  std::ifstream in(captured, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first draw begins with a carriage return so that later draws overwrite it in place.
  const std::string first = "\r[------------------------------] Processing 1 of 2...";
  ASSERT_EQ(text.substr(0, first.size()), first);
  // Ten times the first draw is the limit the throttling must keep under across a thousand
  // positions.
  EXPECT_LT(text.size(), 10 * first.size());
  // The last bytes are a return, spaces over the drawn text's width (its length less the leading
  // return) and a final return.
  EXPECT_EQ(text.substr(text.size() - first.size() - 1), "\r" + std::string(first.size() - 1, ' ') + "\r");
}

TEST(InstallLayoutTest, PluginsFolderAndBrokerProgram) {
  testing_support::ScopedTempFolder temp;
  const fs::path bin = temp.path() / "bin";
  fs::create_directories(bin);
  // Without a lib/verilune folder beside bin, plug-ins, brokers and the window module are all
  // looked for in bin itself.
  EXPECT_EQ(PluginsFolder(bin, ""), bin) << "the build tree: beside the program";
  EXPECT_EQ(BrokerFolder(bin), bin) << "the build tree: beside the program";
  EXPECT_EQ(WindowModulePath(bin, "libverilune-window.so"), bin / "libverilune-window.so");
  fs::create_directories(temp.path() / "lib" / "verilune");
  // Once lib/verilune exists next to bin the layout counts as installed and the plug-ins folder
  // moves there; a folder the user names overrides both.
  EXPECT_EQ(PluginsFolder(bin, ""), (temp.path() / "lib" / "verilune").lexically_normal());
  EXPECT_EQ(PluginsFolder(bin, "/elsewhere"), fs::path("/elsewhere"));

  // Brokers come from the product's own folder alone, whatever plug-ins
  // folder the user names: installed, the lib folder; in the build tree,
  // beside the program.
  const fs::path lib = (temp.path() / "lib" / "verilune").lexically_normal();
  EXPECT_EQ(BrokerFolder(bin), lib);
  // The window's module too: never from the plug-ins folder a user names.
  EXPECT_EQ(WindowModulePath(bin, "libverilune-window.so"), lib / "libverilune-window.so");
  // Brokers are files in lib; a requested name ending in .exe matches a file without that suffix,
  // as VantrelBroker shows, or one with it, as Other.exe shows.
  std::ofstream(lib / "VantrelBroker") << "program";
  std::ofstream(lib / "Other.exe") << "program";
  std::ofstream(bin / "Beside.exe") << "program";
  EXPECT_EQ(FindBrokerProgram(u"VantrelBroker.exe", lib), lib / "VantrelBroker");
  EXPECT_EQ(FindBrokerProgram(u"Other.exe", lib), lib / "Other.exe");
  // Beside.exe sits in bin, not lib, so it is not found.
  EXPECT_EQ(FindBrokerProgram(u"Beside.exe", lib), std::nullopt);
  EXPECT_EQ(FindBrokerProgram(u"Missing.exe", lib), std::nullopt);
  // Empty and dot names, names with a separator of either kind, a drive prefix or an absolute path
  // are all refused.
  for (const char16_t* refused : {u"", u".", u"..", u"../bin/Other.exe", u"sub/VantrelBroker", u"..\\x.exe",
                                  u"C:VantrelBroker.exe", u"/bin/sh"}) {
    EXPECT_EQ(FindBrokerProgram(refused, lib), std::nullopt);
  }
}

TEST(TableVersionsTest, LowersAndWithholdsTablesByName) {
  fixtures::MemoryPdfModel model;
  TableServer server(model);
  std::string error;
  // Items are comma separated with hexadecimal versions and no prefix: 50000 lowers PDMetadata so
  // a request for 0x60000 fails while 0x50000 succeeds, and 0 withholds SandboxHFT.
  ASSERT_TRUE(ApplyTableVersions("PDMetadata=50000,SandboxHFT=0", server, &error)) << error;
  // An empty spec changes nothing and succeeds.
  EXPECT_TRUE(ApplyTableVersions("", server, &error));
  for (const char* bad :
       {"PDMeta=1", "PDMetadata", "PDMetadata=", "PDMetadata=xyz", "Cos=1,", "Cos=100000000"}) {
    EXPECT_FALSE(ApplyTableVersions(bad, server, &error)) << bad;
    EXPECT_NE(error.find("is not a table name with a hexadecimal version"), std::string::npos) << bad;
  }
  // The first bad item leaves every table as it was.
  EXPECT_FALSE(ApplyTableVersions("Cos=1,Nope=2", server, &error));
  ASErrorCode code = kASErrNone;
  // The tables are read back the way a module would get them, through the core table's lookup with
  // a name atom and the wanted version.
  const auto* core = reinterpret_cast<const CoreHFTRec*>(server.SetupData().coreHFT);
  auto get = [&](const char* name, ASUns32 version) {
    return core->ASExtensionMgrGetHFT(&code, core->ASAtomFromString(&code, name), version);
  };
  EXPECT_EQ(get("PDMetadata", 0x60000), nullptr);
  EXPECT_NE(get("PDMetadata", 0x50000), nullptr);
  EXPECT_EQ(get("SandboxHFT", 0x20000), nullptr);
  // Cos keeps its full version because the rejected Cos=1 above was never applied.
  EXPECT_NE(get("Cos", 0x60000), nullptr);
}

}  // namespace
}  // namespace host
