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
#include "host/gui/run_gui.h"
#include "host/host_application.h"
#include "host/install_layout.h"
#include "host/process_env.h"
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

int Run(const host::CliOptions& options) {
  if (!options.registryDir.empty()) host::SetProcessVariable("VANTREL_REGISTRY_DIR", options.registryDir);
  const fs::path programFolder = host::RunningProgramPath().parent_path();
  std::string chosen = options.pluginsDir;
  if (chosen.empty()) chosen = host::ProcessVariable(host::kPluginsFolderVariable).value_or("");
  const fs::path pluginsFolder = host::PluginsFolder(programFolder, chosen);

  // Installed before the host and gone after it: every dialog, message box
  // and picker of the modules reaches it while they are loaded.
  host::CliDriver driver(options, stdout, stderr, host::StandardErrorIsTerminal());
  // The launcher is forked while this process is still single-threaded and
  // unconfined: brokers it starts keep the user's full rights.
  if (options.protectedMode && !host::StartBrokerLauncher())
    return Failure("cannot start the broker launcher for --protected-mode");
  host::HostApplication app({pluginsFolder, options.protectedMode, {pluginsFolder, programFolder}});
  if (options.protectedMode) {
    host::ConfinementRoots roots;
    roots.read = {programFolder.parent_path(), pluginsFolder};
    if (!options.path.empty()) roots.read.push_back(options.path);
    if (!options.csv.empty()) roots.create.push_back(fs::path(options.csv).parent_path());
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
  host::ExitStatus status = driver.status();
  if (options.source == host::CliSource::kFile && !options.csv.empty() && status == host::kExitSuccess &&
      !ReportHasRows(options.csv)) {
    std::fprintf(stderr, "verilune: '%s' could not be opened or processed\n", options.path.c_str());
    status = host::kExitFailure;
  }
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
  if (parse.options.gui) return host::RunGui(parse.options);
  return Run(parse.options);
}
