#include <dlfcn.h>

#include "host/app/module_loader.h"

namespace host {

std::unique_ptr<PluginModule> PluginModule::Load(const std::filesystem::path& path, std::string* error) {
  // RTLD_LOCAL keeps the module's symbols out of the global namespace, as a
  // DLL's would be; RTLD_NOW surfaces missing symbols at load, not mid-run.
  // RTLD_NODELETE: a module keeps process-wide state (its broker channel)
  // for the life of the process, as the host application never unloads one.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    if (error != nullptr) {
      const char* reason = dlerror();
      *error = reason != nullptr ? reason : "dlopen failed";
    }
    return nullptr;
  }
  return std::unique_ptr<PluginModule>(new PluginModule(handle));
}

PluginModule::~PluginModule() {
  dlclose(handle_);
}

void* PluginModule::Symbol(const char* name) const {
  return dlsym(handle_, name);
}

}  // namespace host
