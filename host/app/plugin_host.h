// Loads plug-in modules into the host and takes them through their life:
// entry, setup, handshake, the lifecycle callbacks, and unload.
#ifndef HOST_APP_PLUGIN_HOST_H_
#define HOST_APP_PLUGIN_HOST_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/module_loader.h"
#include "host/tables/table_server.h"

namespace host {

struct LoadedPlugin {
  std::filesystem::path file;
  std::unique_ptr<PluginModule> module;
  ExtensionID extension = nullptr;
  PIHandshakeDataRec handshake{};
  bool initialised = false;
};

class PluginHost {
 public:
  explicit PluginHost(TableServer& server) : server_(server) {}
  // Runs the unload callbacks, then unloads the modules.
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // The handshake version offered to PlugInMain (2.0 unless a test lowers it).
  void SetHandshakeVersion(ASUns32 version) { handshakeVersion_ = version; }

  // Loads every "*.api" file of `folder`, in file-name order, and
  // initialises those that were accepted. Each module that could not be
  // loaded, was refused or failed to initialise adds one line to `problems`
  // naming its file. False when the folder cannot be listed.
  bool LoadFolder(const std::filesystem::path& folder, std::vector<std::string>* problems);

  // Loads one module: entry, setup and handshake. Not yet initialised.
  bool Load(const std::filesystem::path& file, std::string* problem);
  // Runs the export, import and initialisation callbacks of every loaded
  // module that has not had them, in load order.
  void InitAll(std::vector<std::string>* problems);

  const std::vector<LoadedPlugin>& plugins() const { return plugins_; }

  // The module files in `folder` that LoadFolder would load, in order.
  static std::vector<std::filesystem::path> ModuleFiles(const std::filesystem::path& folder,
                                                        std::string* error);

 private:
  TableServer& server_;
  ASUns32 handshakeVersion_ = HOST_HANDSHAKE_V0200;
  std::vector<LoadedPlugin> plugins_;
};

}  // namespace host

#endif  // HOST_APP_PLUGIN_HOST_H_
