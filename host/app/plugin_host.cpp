#include "host/app/plugin_host.h"

#include <algorithm>
#include <system_error>

namespace host {
namespace {

namespace fs = std::filesystem;

std::string Describe(const fs::path& file, const std::string& why) {
  return file.string() + ": " + why;
}

// Calls a lifecycle callback of `plugin`; a missing one counts as success,
// as a module need not register every callback.
bool RunCallback(const TableServer& server, const LoadedPlugin& plugin, ASCallback callback) {
  if (callback == nullptr) return true;
  if (server.CallbackOwner(callback) != plugin.extension) return false;
  auto proc = reinterpret_cast<ASBool (*)()>(server.CallbackProc(callback));
  return proc != nullptr && proc() != 0;
}

}  // namespace

PluginHost::~PluginHost() {
  for (LoadedPlugin& plugin : plugins_) RunCallback(server_, plugin, plugin.handshake.unloadCallback);
  // Unload in the reverse order of loading.
  while (!plugins_.empty()) plugins_.pop_back();
}

std::vector<fs::path> PluginHost::ModuleFiles(const fs::path& folder, std::string* error) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() == ".api" && it->is_regular_file(ec)) files.push_back(path);
  }
  if (ec) {
    if (error != nullptr) *error = Describe(folder, "cannot list the plug-ins folder: " + ec.message());
    return {};
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool PluginHost::LoadFolder(const fs::path& folder, std::vector<std::string>* problems) {
  std::string error;
  const std::vector<fs::path> files = ModuleFiles(folder, &error);
  if (!error.empty()) {
    problems->push_back(error);
    return false;
  }
  for (const fs::path& file : files) {
    std::string problem;
    if (!Load(file, &problem)) problems->push_back(problem);
  }
  InitAll(problems);
  return true;
}

bool PluginHost::Load(const fs::path& file, std::string* problem) {
  std::string error;
  std::unique_ptr<PluginModule> module = PluginModule::Load(file, &error);
  if (module == nullptr) {
    *problem = Describe(file, "cannot be loaded: " + error);
    return false;
  }
  auto plugInMain = reinterpret_cast<PlugInMainProcType>(module->Symbol(PLUGIN_MAIN_SYMBOL));
  if (plugInMain == nullptr) {
    *problem = Describe(file, "not a plug-in: it exports no PlugInMain");
    return false;
  }
  ASUns32 accepted = 0;
  PISetupSDKProcType setupProc = nullptr;
  if (plugInMain(handshakeVersion_, &accepted, &setupProc) == 0 || setupProc == nullptr) {
    *problem = Describe(file, "refused: its entry declined this host");
    return false;
  }
  LoadedPlugin plugin;
  plugin.file = file;
  plugin.extension = server_.NewExtension();
  PISetupDataRec setup = server_.SetupData(plugin.extension);
  setup.handshakeVersion = handshakeVersion_;
  if (setupProc(accepted, &setup) == 0) {
    *problem = Describe(file,
                        "refused: its setup declined this host (handshake version or a required host "
                        "function table missing or too old)");
    return false;
  }
  plugin.handshake.handshakeVersion = accepted;
  if (setup.handshakeCallback != nullptr && setup.handshakeCallback(accepted, &plugin.handshake) == 0) {
    *problem = Describe(file, "refused: its handshake failed");
    return false;
  }
  plugin.module = std::move(module);
  plugins_.push_back(std::move(plugin));
  return true;
}

void PluginHost::InitAll(std::vector<std::string>* problems) {
  // Every module exports before any imports, and imports before any
  // initialises, so each finds the others' tables in place.
  std::vector<LoadedPlugin*> pending;
  for (LoadedPlugin& plugin : plugins_) {
    if (!plugin.initialised) pending.push_back(&plugin);
  }
  std::vector<bool> ok(pending.size(), true);
  for (size_t i = 0; i < pending.size(); ++i) {
    ok[i] = RunCallback(server_, *pending[i], pending[i]->handshake.exportHFTsCallback);
  }
  for (size_t i = 0; i < pending.size(); ++i) {
    ok[i] =
        ok[i] && RunCallback(server_, *pending[i], pending[i]->handshake.importReplaceAndRegisterCallback);
  }
  for (size_t i = 0; i < pending.size(); ++i) {
    ok[i] = ok[i] && RunCallback(server_, *pending[i], pending[i]->handshake.initCallback);
    pending[i]->initialised = true;
    if (!ok[i]) problems->push_back(Describe(pending[i]->file, "failed to initialise"));
  }
}

}  // namespace host
