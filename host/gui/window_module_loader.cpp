// `verilune --gui` where the window is a module of its own: loaded only
// now, from the product's own folder, so the command line never maps the
// windowing libraries it links.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "host/app/exit_status.h"
#include "host/app/install_layout.h"
#include "host/app/module_loader.h"
#include "host/app/utf8_path.h"
#include "host/gui/window_entry.h"
#include "host/gui/window_module.h"

namespace host::gui {
namespace {

int Refuse(const std::string& message) {
  std::fprintf(stderr, "verilune: %s\n", message.c_str());
  return kExitUsage;
}

}  // namespace

int RunWindow(const WindowRequest& request) {
  const std::filesystem::path module = WindowModulePath(request.programFolder, VERILUNE_WINDOW_MODULE);
  // Appended piece by piece: GCC 12 misreads "'" + text as an overlapping copy.
  std::string named = "'";
  named.append(Utf8FromPath(module)).push_back('\'');
  if (std::error_code ec; !std::filesystem::is_regular_file(module, ec)) {
    return Refuse("--gui needs the desktop window, which is not installed: no " + named +
                  " (on Debian it comes with the package verilune-gui)");
  }
  std::string error;
  const std::unique_ptr<PluginModule> loaded = PluginModule::Load(module, &error);
  if (!loaded) return Refuse("cannot load the desktop window " + named + ": " + error);
  const auto entry = reinterpret_cast<VeriluneWindowMainFunction>(loaded->Symbol(kWindowModuleEntry));
  if (entry == nullptr) return Refuse(named + " is not the desktop window: it has no " + kWindowModuleEntry);
  const ModuleRequest inModuleForm(request);
  return entry(inModuleForm.get());
}

}  // namespace host::gui
