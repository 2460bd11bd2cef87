#include "platform/module_file_name.h"

#include <filesystem>

namespace platform {

std::string ModuleFileName() {
  const std::string path = ModuleFilePath();
  return path.substr(path.rfind(static_cast<char>(std::filesystem::path::preferred_separator)) + 1);
}

}  // namespace platform
