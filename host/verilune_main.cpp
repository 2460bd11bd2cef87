// `verilune`: the stand-in host's command line. It loads the plug-in modules,
// chooses the Verilune menu command and drives the dialog it opens.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "contract/command.h"
#include "contract/messages.h"
#include "host/app/host_application.h"
#include "host/app/install_layout.h"
#include "host/app/plugin_start.h"
#include "host/app/process_env.h"
#include "host/app/unread_folders.h"
#include "host/app/utf8_path.h"
#include "host/cli/cli_driver.h"
#include "host/cli/cli_messages.h"
#include "host/cli/cli_options.h"
#include "host/cli/cli_reports.h"
#include "host/cli/command_line.h"
#include "host/cli/list_options.h"
#include "host/cli/list_walk.h"
#include "host/cli/opener_watch.h"
#include "host/cli/report_opener.h"
#include "host/cli/require_policy.h"
#include "host/cli/run_interrupt.h"
#include "host/cli/source_plan.h"
#include "host/cli/system_reasons.h"
#include "host/cli/terminal_text.h"
#include "host/confine/confinement.h"
#include "host/gui/window_entry.h"
#include "host/reports/requirements.h"
#include "platform/module_file_name.h"

namespace {

namespace fs = std::filesystem;

int UsageError(const std::string& message) {
  host::PrintLine(stderr, "verilune: " + message);
  std::fputs("Try 'verilune --help'.\n", stderr);
  return host::kExitUsage;
}

int Failure(const std::string& message) {
  host::PrintLine(stderr, "verilune: " + message);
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

// Whether a folder below `folder` holds a PDF file; the first one found ends
// the search.
bool SubfoldersHoldPdf(const std::string& folder) {
  std::error_code ec;
  const auto options = fs::directory_options::skip_permission_denied;
  for (fs::recursive_directory_iterator it(host::PathFromUtf8(folder), options, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it.depth() > 0 && host::EndsWithPdfIgnoringCase(host::Utf8FromPath(it->path())) &&
        it->is_regular_file(ec)) {
      return true;
    }
  }
  return false;
}

std::string NoOpenerWarning(const std::string& report) {
  return "verilune: warning: no program could be started to open '" + report + "'";
}

// What the plug-in does not say after a folder run: the folders it could not
// read (their PDF files were neither checked nor counted), that it found no
// PDF file, and that the report could not be opened. Answers what that means
// for the exit status.
// A folder walked only for the files of a list is not the user's source: its
// other folders are not theirs to hear of.
host::ExitStatus ExplainRun(const host::CliDriver& driver, host::CliReports& reports, bool opened,
                            const host::RunRequest& options, bool walkedForList) {
  const std::optional<host::DialogChoice>& choice = driver.choice();
  if (!choice) return host::kExitSuccess;
  host::ExitStatus status = host::kExitSuccess;
  // Only a run that got as far as its summary walked the folder.
  if (choice->source == host::RunSource::kFolder && driver.filesProcessed() && !walkedForList) {
    bool sourceUnread = false;
    for (const host::UnreadFolder& folder : host::FindUnreadFolders(choice->path, choice->subfolders)) {
      host::PrintLine(stderr, "verilune: cannot read folder '" + folder.path + "': " + folder.reason);
      reports.FolderUnread(folder.path, folder.reason);
      sourceUnread = sourceUnread || folder.path == choice->path;
      status = host::kExitFailure;
    }
    if (*driver.filesProcessed() == 0) {
      status = host::Worse(status, host::kExitNoFiles);
      // A folder that could not be read was named already, with the reason.
      if (!sourceUnread) {
        host::PrintLine(stderr, "verilune: no PDF files in '" + choice->path + "'");
        if (!choice->subfolders && SubfoldersHoldPdf(choice->path))
          std::fputs("verilune: its subfolders hold PDF files: add --recursive to check them\n", stderr);
      }
    }
  }
  bool reportWritten = false;
  for (const std::string& message : driver.messages()) reportWritten |= message == contract::kCsvExported;
  if (choice->openReport && reportWritten && !opened && !options.quiet) {
    host::PrintLine(stderr, NoOpenerWarning(options.csv));
  }
  return status;
}

// A report named by a link would be written wherever the link points, and
// confined, the grant would follow it there.
std::optional<std::string> LinkedReport(const host::RunRequest& options) {
  for (const std::string* report : {&options.csv, &options.json, &options.html}) {
    std::error_code ec;
    if (!report->empty() && *report != "-" && fs::is_symlink(host::PathFromUtf8(*report), ec)) return *report;
  }
  return std::nullopt;
}

// The given sources that left nothing to check, as a folder without PDF
// files says so.
void ExplainEmpty(const host::SourcePlan& plan) {
  for (const std::string& source : plan.empty)
    host::PrintLine(stderr, "verilune: no PDF files in '" + source + "'");
}

// The folders that paths left out of a walk kept from any folder run, named
// as a folder run names them.
host::ExitStatus ExplainUnread(const host::SourcePlan& plan, host::CliReports& reports) {
  for (const host::UnreadFolder& folder : plan.unread) {
    host::PrintLine(stderr, "verilune: cannot read folder '" + folder.path + "': " + folder.reason);
    reports.FolderUnread(folder.path, folder.reason);
  }
  return plan.unread.empty() ? host::kExitSuccess : host::kExitFailure;
}

int Run(const host::RunRequest& options, const host::SourcePlan& plan) {
  if (!options.registryDir.empty()) host::SetProcessVariable("VANTREL_REGISTRY_DIR", options.registryDir);
  const fs::path programFolder = platform::ProgramFilePath().parent_path();
  std::string chosen = options.pluginsDir;
  if (chosen.empty()) chosen = host::ProcessVariable(host::kPluginsFolderVariable).value_or("");
  const fs::path pluginsFolder = host::PluginsFolder(programFolder, chosen);
  if (options.gui) return host::gui::RunWindow({options, pluginsFolder, programFolder});

  if (const std::optional<std::string> linked = LinkedReport(options); linked && options.protectedMode) {
    return UsageError(
        "the report '" + *linked +
        "' is a symbolic link, which --protected-mode does not write through: name the file itself");
  }
  // Created before any confinement: the host's own reports need no grant.
  host::CliReports reports(options);
  reports.Describe(plan.described);
  // Every file's verdict is named once, as the reports record it.
  std::optional<host::CliDriver> driver;
  int64_t unmetAnswered = 0;
  if (!options.requirements.empty()) {
    reports.OnRecord([&driver](const reports::FileRecord& record) {
      if (record.unmet && !record.unmet->empty() && driver) driver->Announce(host::UnmetLine(record));
    });
  }
  if (std::string error; !reports.Open(VERILUNE_VERSION, &error)) return Failure(error);
  std::FILE* const information = reports.informationStream();
  // Nothing to run: the list named no path, or every file was left out. The
  // dialog is not opened, which would rerun what it remembered.
  if (host::NeedsPlan(options) && options.sources.empty()) {
    const host::ExitStatus unread = ExplainUnread(plan, reports);
    if (std::string error; !reports.Finish(&error)) return Failure(error);
    if (reports.holdsInformation())
      host::PrintLine(information, host::CliReports::SummaryText(reports.summary()));
    ExplainEmpty(plan);
    return host::Worse(unread, host::kExitNoFiles);
  }
  // Installed before the host and gone after it: every dialog, message box
  // and picker of the modules reaches it while they are loaded. Each source
  // gets a fresh one.
  driver.emplace(reports.SourceOptions(0), information, stderr, host::StandardErrorIsTerminal());
  const fs::path brokerFolder = host::BrokerFolder(programFolder);
  // The user's CSV file the plug-in writes itself; none when the host writes
  // every report and the plug-in's rows go to its private temporary folder.
  const bool pluginWritesCsv = !options.csv.empty() && !reports.holdsInformation();
  const fs::path report = pluginWritesCsv ? host::PathFromUtf8(options.csv) : fs::path();
  // The launcher is forked while this process is still single-threaded and
  // unconfined: brokers it starts keep the user's full rights. It is told
  // here, once, which program is the broker and which report it may remove.
  if (options.protectedMode) {
    host::LauncherSetup setup;
    setup.broker = host::FindBrokerProgram(host::kBrokerProgramName, brokerFolder).value_or(fs::path());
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
  const bool openerFound = pluginWritesCsv && host::OpenerAvailable(options.csv);
  // Unconfined, the plug-in starts the opener of its own CSV itself and waits
  // for it: its failure is heard here. Through the broker, which does not
  // wait for the opener, only a missing one is known.
  std::optional<host::OpenerWatch> openerWatch;
  if (pluginWritesCsv && !options.protectedMode) openerWatch.emplace();
  host::HostApplication app({pluginsFolder, options.protectedMode, brokerFolder, options.jobs.value_or(1)});
  reports.Watch(app.opens());
  driver->Watch(app.opens());
  if (options.protectedMode) {
    host::ConfinementRoots roots;
    roots.read = {programFolder.parent_path(), pluginsFolder};
    for (const host::RunSourceChoice& choice : options.sources) {
      if (!choice.path.empty()) roots.read.push_back(choice.path);
    }
    if (!report.empty()) roots.files.push_back(report);
    const host::ConfinementResult confinement = host::Confine(roots);
    // Never run the plug-ins unconfined when confinement was asked for.
    if (!confinement.confined && !confinement.error.empty()) {
      host::PrintLine(stderr, "verilune: " + confinement.error);
      return host::kExitUsage;
    }
    // The remembered source lies where the confined plug-in may not look: it
    // would find nothing and report that as a success.
    if (confinement.confined && options.source == host::RunSource::kRemembered && !options.menus) {
      return UsageError(
          "--protected-mode lets the plug-in read only the source named here: give PATH, --file, --folder or "
          "--active");
    }
  }
  std::vector<std::string> problems;
  if (std::string error; !host::StartPlugins(app, &problems, &error)) return UsageError(error);
  if (options.menus) {
    std::fputs(app.server().menus().Describe().c_str(), stdout);
    return problems.empty() ? host::kExitSuccess : host::kExitFailure;
  }

  // A folder walked for some of its files: the others are passed over, and
  // those of its files the walk did not check run right after it, planned
  // anew.
  std::vector<std::shared_ptr<const std::vector<std::string>>> only = plan.only;
  std::optional<host::ListWalk> walk;
  host::ExitStatus status = host::kExitSuccess;
  for (size_t i = 0; i < reports.SourceCount(); ++i) {
    const host::RunRequest one = reports.SourceOptions(i);
    if (i > 0) {
      driver->Unwatch();
      driver.emplace(one, information, stderr, host::StandardErrorIsTerminal());
      driver->Watch(app.opens());
    }
    driver->HoldInformation(reports.holdsInformation());
    // No thread outlives the run, not even one it stops.
    driver->OnStop([&app] { app.EndParseAhead(); });
    if (host::WantsReport(options))
      driver->OnInterrupt([&reports, &driver] { return reports.FinishInterrupted(*driver); });
    reports.BeginSource(*driver);
    if (one.source == host::RunSource::kActive) {
      std::string error;
      if (!app.OpenDocument(one.path, &error)) return Failure(error);
    }
    const int64_t failedBefore = reports.summary().failed;
    walk.reset();
    if (i < only.size() && only[i] != nullptr) walk.emplace(only[i]);
    app.opens().PassOver(walk ? [&walk](const std::string& path) { return walk->PassesOver(path); }
                              : std::function<bool(const std::string&)>());
    app.ParseAhead({one.source, one.path}, one.recursive.value_or(false), walk ? only[i] : nullptr);
    const bool commandRan = app.ChooseCommand(contract::kCommandName);
    app.EndParseAhead();
    if (!commandRan) {
      return Failure("no plug-in in '" + host::Utf8FromPath(pluginsFolder) +
                     "' offers the command Extensions > Vantrel > Verilune...");
    }
    if (!driver->dialogShown()) return Failure("the Verilune dialog did not open");
    // First use: there is nothing to rerun yet.
    if (driver->nothingRemembered()) {
      std::fputs(host::Usage().c_str(), stderr);
      return host::kExitUsage;
    }
    if (driver->csvMissing()) return UsageError("this run writes a CSV report: name it with --csv FILE");
    // Every run the dialog starts ends in a message; none means the run was
    // cut short inside the plug-in (a picker that failed, for one).
    if (driver->messages().empty()) return Failure("the run ended without a result");
    app.opens().Settle();
    reports.EndSource(*driver);
    app.opens().PassOver(nullptr);
    // The plug-in counted the files passed over as failed; the host's record
    // holds the run's own failures.
    const host::ExitStatus said = driver->status();
    status = host::Worse(status, walk && said == host::kExitFailure ? host::kExitSuccess : said);
    if (walk) {
      host::SourcePlan rest;
      std::vector<std::string> passedBy = walk->PassedBy();
      // A walk that checked none of its files leaves the first to a run of
      // its own: every run gets further through the list.
      if (walk->checkedNone() && !passedBy.empty()) {
        rest.runs.push_back({host::RunSource::kFile, passedBy.front()});
        rest.only.push_back(nullptr);
        passedBy.erase(passedBy.begin());
      }
      host::PlanListRuns(std::move(passedBy), false, true, &rest);
      host::PlanListRuns(walk->Ahead(), false, true, &rest);
      only.resize(std::max(only.size(), i + 1));
      for (size_t k = 0; k < rest.runs.size(); ++k) {
        reports.InsertSource(i + 1 + k, rest.runs[k]);
        only.insert(only.begin() + static_cast<std::ptrdiff_t>(i + 1 + k), rest.only[k]);
      }
    }
    // Without a report the answers are the plug-in's message's.
    if (!options.requirements.empty() && !host::WantsReport(options)) {
      for (const std::string& message : driver->messages()) {
        std::optional<reports::FileRecord> record = host::RecordFromResult(message, one.path);
        if (!record) continue;
        std::vector<reports::Requirement> requirements;
        for (const std::string& name : options.requirements) {
          if (auto requirement = reports::ParseRequirement(name)) requirements.push_back(*requirement);
        }
        record->unmet = reports::UnmetRequirements(requirements, *record);
        if (record->unmet && !record->unmet->empty()) {
          ++unmetAnswered;
          driver->Announce(host::UnmetLine(*record));
        }
      }
    }
    if (one.source == host::RunSource::kFile && host::WantsReport(one) && status == host::kExitSuccess &&
        (reports.summary().failed > failedBefore || (pluginWritesCsv && !ReportHasRows(options.csv)))) {
      // The journal named it with its reason, unless the plug-in never got as
      // far as asking the host to open it.
      if (driver->namedFailures() == 0)
        host::PrintLine(stderr, "verilune: '" + one.path + "' could not be opened or processed");
      status = host::kExitFailure;
    }
    const bool opened = openerFound && !(openerWatch && openerWatch->SawFailure());
    status = host::Worse(status, ExplainRun(*driver, reports, opened, options, walk.has_value()));
  }
  status = host::Worse(status, ExplainUnread(plan, reports));
  if (std::string error; !reports.Finish(&error)) return Failure(error);
  if (reports.holdsInformation() && !options.quiet) {
    std::fprintf(information, "%s\n", host::CliReports::SummaryText(reports.summary()).c_str());
    std::fflush(information);
  }
  if (reports.summary().failed > 0) status = host::Worse(status, host::kExitFailure);
  ExplainEmpty(plan);
  if (!plan.empty.empty()) status = host::Worse(status, host::kExitNoFiles);
  // A file that failed, or a run that did not start, says more than a file
  // that does not meet a requirement.
  if (reports.summary().unmet + unmetAnswered > 0) status = host::Worse(status, host::kExitUnmet);
  // A run that did not start wrote nothing worth opening.
  if (const std::string page = reports.ReportToOpen(); !page.empty() && status != host::kExitUsage) {
    if (!host::OpenReport(page) && !options.quiet) host::PrintLine(stderr, NoOpenerWarning(page));
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  host::PrintUtf8ToConsole();
  const host::CliParse parse = host::ParseCommandLine(host::ProgramArguments(argc, argv));
  if (!parse.error.empty()) return UsageError(parse.error);
  if (parse.options.help) {
    std::fputs(host::Usage().c_str(), stdout);
    return host::kExitSuccess;
  }
  if (parse.options.version) {
    std::puts("verilune " VERILUNE_VERSION);
    return host::kExitSuccess;
  }
  if (const std::string error = host::CheckBarePaths(parse); !error.empty()) return UsageError(error);
  if (const std::string error = host::CheckSourcePaths(parse.options); !error.empty())
    return UsageError(error);
  // A list read and folders walked into the runs that check just their files.
  host::RunRequest options = parse.options;
  host::SourcePlan plan;
  if (host::NeedsPlan(options)) {
    if (std::string error; !host::PlanSources(options, &plan, &error)) return UsageError(error);
    options.sources = plan.runs;
    options.source = options.sources.empty() ? host::RunSource::kRemembered : options.sources[0].source;
    options.path = options.sources.empty() ? std::string() : options.sources[0].path;
  }
  // Before anything loads or is confined: nothing is written or changed.
  if (const std::string error = host::CheckReportPath(options); !error.empty()) return UsageError(error);
  return Run(options, plan);
}
