#include <dlfcn.h>

#include <system_error>

#include "platform/module_file_name.h"

namespace platform {

std::string ModuleFilePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&ModuleFilePath), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

std::filesystem::path ProgramFilePath() {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

}  // namespace platform
