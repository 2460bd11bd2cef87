// Where the installed host finds its plug-in modules and the broker program.
//
// Installed, the program lies in <prefix>/bin and the modules and the broker
// in <prefix>/lib/verilune; in the build tree everything lies beside the
// program.
#ifndef HOST_APP_INSTALL_LAYOUT_H_
#define HOST_APP_INSTALL_LAYOUT_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// The one folder brokers are started from: the product's own, the installed
// plug-ins folder next to `programFolder` when it exists, else (the build
// tree) `programFolder` itself. Never a plug-ins folder named by the user,
// the working folder or the search path: a folder of plug-ins holds modules
// that are only mapped, nothing that runs with the user's full rights.
std::filesystem::path BrokerFolder(const std::filesystem::path& programFolder);

// The module that draws `verilune --gui`, `fileName` in the broker's folder
// and for the same reason: it runs with the user's full rights, so it never
// comes from a plug-ins folder, the working folder or the search path.
std::filesystem::path WindowModulePath(const std::filesystem::path& programFolder, std::string_view fileName);

// The broker program a plug-in asked for by bare file name, in `folder`. A
// name with a folder part (or "." or "..") is refused: a sandboxed plug-in
// must not make the host start an arbitrary program. On POSIX the program
// carries no ".exe", so that suffix is also tried without.
std::optional<std::filesystem::path> FindBrokerProgram(const std::u16string& exeName,
                                                       const std::filesystem::path& folder);

}  // namespace host

#endif  // HOST_APP_INSTALL_LAYOUT_H_
