#include "host/app/install_layout.h"

#include <system_error>

#include "host/app/utf8_path.h"

namespace host {
namespace {

namespace fs = std::filesystem;

bool IsBareFileName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
  }
  return true;
}

}  // namespace

fs::path PluginsFolder(const fs::path& programFolder, const std::string& chosen) {
  if (!chosen.empty()) return PathFromUtf8(chosen);
  return BrokerFolder(programFolder);
}

fs::path BrokerFolder(const fs::path& programFolder) {
  std::error_code ec;
  const fs::path installed = (programFolder / kInstalledPluginsFolder).lexically_normal();
  if (fs::is_directory(installed, ec)) return installed;
  return programFolder;
}

fs::path WindowModulePath(const fs::path& programFolder, std::string_view fileName) {
  return BrokerFolder(programFolder) / PathFromUtf8(fileName);
}

std::optional<fs::path> FindBrokerProgram(const std::u16string& exeName, const fs::path& folder) {
  if (!IsBareFileName(exeName)) return std::nullopt;
  std::vector<fs::path> names{fs::path(exeName)};
  if (fs::path(exeName).extension() == ".exe") names.push_back(fs::path(exeName).stem());
  for (const fs::path& name : names) {
    std::error_code ec;
    const fs::path candidate = folder / name;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

}  // namespace host
