#include <dlfcn.h>

#include "platform/module_file_name.h"

namespace platform {

std::string ModuleFilePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&ModuleFilePath), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

}  // namespace platform
