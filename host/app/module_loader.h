// Loads a plug-in module and finds its exported entry.
#ifndef HOST_APP_MODULE_LOADER_H_
#define HOST_APP_MODULE_LOADER_H_

#include <filesystem>
#include <memory>
#include <string>

namespace host {

class PluginModule {
 public:
  // Loads the module at `path`; on failure returns null and says why in `error`.
  static std::unique_ptr<PluginModule> Load(const std::filesystem::path& path, std::string* error);

  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // The address of an exported symbol, or null.
  void* Symbol(const char* name) const;

 private:
  explicit PluginModule(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace host

#endif  // HOST_APP_MODULE_LOADER_H_
