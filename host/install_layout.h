// Where the installed host finds its plug-in modules and the broker program.
//
// Installed, the program lies in <prefix>/bin and the modules and the broker
// in <prefix>/lib/verilune; in the build tree everything lies beside the
// program.
#ifndef HOST_INSTALL_LAYOUT_H_
#define HOST_INSTALL_LAYOUT_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The plug-ins folder relative to the program's folder, as installed.
inline constexpr char kInstalledPluginsFolder[] = "../lib/verilune";

// The broker program the plug-in asks the host to start.
inline constexpr char16_t kBrokerProgramName[] = u"VantrelBroker.exe";

// The environment setting that points the host at another plug-ins folder.
inline constexpr char kPluginsFolderVariable[] = "VERILUNE_PLUGINS_DIR";

// `chosen` when not empty, else the installed plug-ins folder next to
// `programFolder` when it exists, else `programFolder` itself.
std::filesystem::path PluginsFolder(const std::filesystem::path& programFolder, const std::string& chosen);

// The broker program a plug-in asked for by bare file name, looked up in
// `folders` in order. A name with a folder part (or "." or "..") is refused:
// a sandboxed plug-in must not make the host start an arbitrary program. On
// POSIX the program carries no ".exe", so that suffix is also tried without.
std::optional<std::filesystem::path> FindBrokerProgram(const std::u16string& exeName,
                                                       const std::vector<std::filesystem::path>& folders);

}  // namespace host

#endif  // HOST_INSTALL_LAYOUT_H_
