// `verilune`: the stand-in host's command line. It loads the plug-in modules,
// chooses the Verilune menu command and drives the dialog it opens.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/cli_driver.h"
#include "host/cli_messages.h"
#include "host/cli_options.h"
#include "host/command_line.h"
#include "host/confinement.h"
#include "host/gui/window_entry.h"
#include "host/host_application.h"
#include "host/install_layout.h"
#include "host/process_env.h"
#include "host/run_interrupt.h"
#include "host/system_reasons.h"
#include "host/table_versions.h"
#include "host/utf8_path.h"

namespace {

namespace fs = std::filesystem;

constexpr char kCommandName[] = "VANT:Verilune";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "verilune: %s\nTry 'verilune --help'.\n", message.c_str());
  return host::kExitUsage;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "verilune: %s\n", message.c_str());
  return host::kExitFailure;
}

// A single file written to a CSV report leaves only the header when it did
// not open; the plug-in still reports the export as done.
bool ReportHasRows(const std::string& csv) {
  std::ifstream in(host::PathFromUtf8(csv), std::ios::binary);
  std::string line;
  int lines = 0;
  while (lines < 2 && std::getline(in, line)) ++lines;
  return lines >= 2;
}

bool IsPdfName(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == ".pdf";
}

// Whether a folder below `folder` holds a PDF file; the first one found ends
// the search.
bool SubfoldersHoldPdf(const std::string& folder) {
  std::error_code ec;
  const auto options = fs::directory_options::skip_permission_denied;
  for (fs::recursive_directory_iterator it(host::PathFromUtf8(folder), options, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it.depth() > 0 && IsPdfName(it->path()) && it->is_regular_file(ec)) return true;
  }
  return false;
}

// What the plug-in does not say after a run: that a folder held no PDF file,
// and that the report could not be opened.
void ExplainRun(const host::CliDriver& driver, bool openerFound, const std::string& csv) {
  const std::optional<host::DialogChoice>& choice = driver.choice();
  if (!choice) return;
  if (choice->source == host::CliSource::kFolder && driver.filesProcessed() == 0) {
    std::fprintf(stderr, "verilune: no PDF files in '%s'\n", choice->path.c_str());
    if (!choice->subfolders && SubfoldersHoldPdf(choice->path))
      std::fputs("verilune: its subfolders hold PDF files: add --recursive to check them\n", stderr);
  }
  bool reportWritten = false;
  for (const std::string& message : driver.messages())
    reportWritten |= message == "CSV export completed successfully!";
  if (choice->openReport && reportWritten && !openerFound) {
    std::fprintf(stderr, "verilune: warning: no program could be started to open '%s'\n", csv.c_str());
  }
}

int Run(const host::CliOptions& options) {
  if (!options.registryDir.empty()) host::SetProcessVariable("VANTREL_REGISTRY_DIR", options.registryDir);
  const fs::path programFolder = host::RunningProgramPath().parent_path();
  std::string chosen = options.pluginsDir;
  if (chosen.empty()) chosen = host::ProcessVariable(host::kPluginsFolderVariable).value_or("");
  const fs::path pluginsFolder = host::PluginsFolder(programFolder, chosen);
  if (options.gui) return host::gui::RunWindowHost({options, pluginsFolder, programFolder});

  // Installed before the host and gone after it: every dialog, message box
  // and picker of the modules reaches it while they are loaded.
  host::CliDriver driver(options, stdout, stderr, host::StandardErrorIsTerminal());
  const std::vector<fs::path> brokerFolders = {pluginsFolder, programFolder};
  const fs::path report = options.csv.empty() ? fs::path() : host::PathFromUtf8(options.csv);
  // The launcher is forked while this process is still single-threaded and
  // unconfined: brokers it starts keep the user's full rights. It is told
  // here, once, which program is the broker and which report it may remove.
  if (options.protectedMode) {
    host::LauncherSetup setup;
    setup.broker = host::FindBrokerProgram(host::kBrokerProgramName, brokerFolders).value_or(fs::path());
    // Confined, the process may write that one file and not make it.
    if (!report.empty() && host::MakeReportFile(report)) setup.madeReport = report;
    if (!host::StartBrokerLauncher(setup)) {
      std::error_code ignored;
      if (!setup.madeReport.empty()) fs::remove(report, ignored);
      return Failure("cannot start the broker launcher for --protected-mode");
    }
  }
  // Before the host goes, the launcher ends: a report left unwritten is gone
  // by the time the user sees the exit status.
  struct LauncherEnd {
    ~LauncherEnd() { host::EndBrokerLauncher(); }
  } launcherEnd;
  // After the launcher's fork: an interrupt is the command line's to tell.
  host::InstallInterruptHandlers();
  // Asked before confinement, which hides the search path's programs.
  const bool openerFound = !options.csv.empty() && host::OpenerAvailable(options.csv);
  host::HostApplication app({pluginsFolder, options.protectedMode, brokerFolders});
  driver.Watch(app.opens());
  if (options.protectedMode) {
    host::ConfinementRoots roots;
    roots.read = {programFolder.parent_path(), pluginsFolder};
    if (!options.path.empty()) roots.read.push_back(options.path);
    if (!report.empty()) roots.files.push_back(report);
    const host::ConfinementResult confinement = host::Confine(roots);
    // Never run the plug-ins unconfined when confinement was asked for.
    if (!confinement.confined && !confinement.error.empty()) {
      std::fprintf(stderr, "verilune: %s\n", confinement.error.c_str());
      return host::kExitUsage;
    }
    // The remembered source lies where the confined plug-in may not look: it
    // would find nothing and report that as a success.
    if (confinement.confined && options.source == host::CliSource::kRemembered && !options.menus) {
      return UsageError(
          "--protected-mode lets the plug-in read only the source named here: give PATH, --file, --folder or "
          "--active");
    }
  }
  std::string tablesError;
  if (!host::ApplyTableVersions(host::ProcessVariable(host::kTableVersionsVariable).value_or(""),
                                app.server(), &tablesError)) {
    return UsageError(std::string(host::kTableVersionsVariable) + ": " + tablesError);
  }
  std::vector<std::string> problems;
  app.LoadPlugins(&problems);
  for (const std::string& problem : problems) std::fprintf(stderr, "verilune: %s\n", problem.c_str());
  if (options.menus) {
    std::fputs(app.server().menus().Describe().c_str(), stdout);
    return problems.empty() ? host::kExitSuccess : host::kExitFailure;
  }

  if (options.source == host::CliSource::kActive) {
    std::string error;
    if (!app.OpenDocument(options.path, &error)) return Failure(error);
  }
  if (!app.ChooseCommand(kCommandName)) {
    return Failure("no plug-in in '" + host::Utf8FromPath(pluginsFolder) +
                   "' offers the command Extensions > Vantrel > Verilune...");
  }
  if (!driver.dialogShown()) return Failure("the Verilune dialog did not open");
  if (driver.csvMissing()) return UsageError("this run writes a CSV report: name it with --csv FILE");
  // Every run the dialog starts ends in a message; none means the run was
  // cut short inside the plug-in (a picker that failed, for one).
  if (driver.messages().empty()) return Failure("the run ended without a result");
  app.opens().Settle();
  host::ExitStatus status = driver.status();
  if (options.source == host::CliSource::kFile && !options.csv.empty() && status == host::kExitSuccess &&
      !ReportHasRows(options.csv)) {
    // The journal named it with its reason, unless the plug-in never got as
    // far as asking the host to open it.
    if (driver.namedFailures() == 0)
      std::fprintf(stderr, "verilune: '%s' could not be opened or processed\n", options.path.c_str());
    status = host::kExitFailure;
  }
  ExplainRun(driver, openerFound, options.csv);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  host::PrintUtf8ToConsole();
  const host::CliParse parse = host::ParseCommandLine(host::ProgramArguments(argc, argv));
  if (!parse.error.empty()) return UsageError(parse.error);
  if (parse.options.help) {
    std::fputs(host::kUsage, stdout);
    return host::kExitSuccess;
  }
  if (parse.options.version) {
    std::puts("verilune " VERILUNE_VERSION);
    return host::kExitSuccess;
  }
  if (const std::string error = host::CheckSourcePaths(parse.options); !error.empty())
    return UsageError(error);
  // Before anything loads or is confined: nothing is written or changed.
  if (const std::string error = host::CheckReportPath(parse.options); !error.empty())
    return UsageError(error);
  return Run(parse.options);
}
