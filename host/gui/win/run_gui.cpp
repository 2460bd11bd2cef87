// `verilune --gui` on Windows: the host window, the Win32 driver, the
// plug-ins, and the Verilune dialog opened at once.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/cli_messages.h"
#include "host/gui/run_gui.h"
#include "host/gui/win/host_window.h"
#include "host/gui/win/win32_driver.h"
#include "host/host_application.h"
#include "host/install_layout.h"
#include "host/process_env.h"
#include "host/table_versions.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The command name handed to the window to choose once it is shown.
constexpr char kCommandName[] = "VANT:Verilune";

// The controls of the plug-in's dialog (template 101) a preselection works.
constexpr int32_t kRadioFile = 102;
constexpr int32_t kRadioFolder = 103;
constexpr int32_t kEditFile = 104;
constexpr int32_t kEditFolder = 106;
constexpr int32_t kCheckSubfolders = 108;
constexpr int32_t kRadioCurrentPdf = 110;

// What the user would do first to pick the source the command line named.
std::vector<gui::UserInput> Preselection(const CliOptions& options) {
  // Each explicit source becomes a click on its radio button and then, for a file or folder, the
  // path typed into its edit box, which is the order a person would use. kRemembered adds nothing
  // and leaves the dialog as the plug-in restores it. Example: a folder with recursive gives three
  // inputs: click 103, text into 106, check 108 with value 1.
  std::vector<gui::UserInput> inputs;
  switch (options.source) {
    case CliSource::kFile:
      inputs.push_back({VuiInputClick, kRadioFile, 0, {}});
      inputs.push_back({VuiInputText, kEditFile, 0, options.path});
      break;
    case CliSource::kFolder:
      inputs.push_back({VuiInputClick, kRadioFolder, 0, {}});
      inputs.push_back({VuiInputText, kEditFolder, 0, options.path});
      break;
    case CliSource::kActive:
      inputs.push_back({VuiInputClick, kRadioCurrentPdf, 0, {}});
      break;
    case CliSource::kRemembered:
      break;
  }
  // The subfolders check is appended after the source inputs, whatever the source.
  if (options.recursive) inputs.push_back({VuiInputCheck, kCheckSubfolders, 1, {}});
  return inputs;
}

// Prints to stderr with the program's prefix and answers kExitFailure, so callers can write
// `return Fail(...)`.
int Fail(const std::string& message) {
  std::fprintf(stderr, "verilune: %s\n", message.c_str());
  return kExitFailure;
}

int RunWindow(const CliOptions& options, const fs::path& programFolder, const fs::path& pluginsFolder) {
  gui::HostWindow window;
  if (window.hwnd() == nullptr) return Fail("cannot create the host window");
  // Installed before the modules load and gone after they are unloaded.
  gui::Win32Driver driver(window.hwnd());
  // Declared after `driver`, so it is destroyed first: the plug-ins unload while the driver still
  // exists.
  HostApplication app({pluginsFolder, options.protectedMode, {pluginsFolder, programFolder}});
  std::string tablesError;
  // A bad table-version setting stops the run before any plug-in loads, with the usage exit code.
  if (!ApplyTableVersions(ProcessVariable(kTableVersionsVariable).value_or(""), app.server(), &tablesError)) {
    std::fprintf(stderr, "verilune: %s: %s\n", kTableVersionsVariable, tablesError.c_str());
    return kExitUsage;
  }
  std::vector<std::string> problems;
  // Problems loading plug-ins are printed but do not stop the window.
  app.LoadPlugins(&problems);
  for (const std::string& problem : problems) std::fprintf(stderr, "verilune: %s\n", problem.c_str());
  // Only the active-document source opens a document. A failed open ends the run before the window
  // is shown.
  if (options.source == CliSource::kActive) {
    std::string error;
    if (!app.OpenDocument(options.path, &error)) return Fail(error);
    window.ShowDocument(options.path);
  }
  window.Attach(app);
  // The preselection reaches the driver before the command is chosen.
  driver.Preselect(Preselection(options));
  window.ShowAndChoose(kCommandName);
  return window.Run();
}

}  // namespace

// The registry folder is exported before any plug-in loads. The plug-ins folder comes from the
// option, else from the environment variable, and PluginsFolder resolves it against the program's
// folder.
int RunGui(const CliOptions& options) {
  if (!options.registryDir.empty()) SetProcessVariable("VANTREL_REGISTRY_DIR", options.registryDir);
  const fs::path programFolder = RunningProgramPath().parent_path();
  std::string chosen = options.pluginsDir;
  if (chosen.empty()) chosen = ProcessVariable(kPluginsFolderVariable).value_or("");
  const fs::path pluginsFolder = PluginsFolder(programFolder, chosen);

  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // The item dialogs want a single-threaded apartment on the window thread.
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // RunWindow returns only after its window, driver and plug-ins are destroyed, so COM is torn
  // down last.
  const int status = RunWindow(options, programFolder, pluginsFolder);
  if (SUCCEEDED(apartment)) CoUninitialize();
  return status;
}

}  // namespace host
