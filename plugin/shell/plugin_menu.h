// The plug-in's one menu command, "Verilune...", in the maker's submenu
// "Vantrel" of the host's "Extensions" menu.
#ifndef PLUGIN_SHELL_PLUGIN_MENU_H_
#define PLUGIN_SHELL_PLUGIN_MENU_H_

namespace plugin {

inline constexpr char kMakerItemTitle[] = "Vantrel";
inline constexpr char kMakerItemName[] = "Vantrel";
inline constexpr char kMakerMenuName[] = "VantrelSubMenu";
inline constexpr char kCommandTitle[] = "Verilune...";

// Installs the command, creating the maker's submenu if no other plug-in of
// the maker did, and keeps the submenu in alphabetical order of titles.
// False when there is no menu bar, no "Tools" menu, no "Extensions" menu, no
// maker's submenu to put the command in, or the command was not created:
// the command is then not installed anywhere. Host errors raise.
bool InstallMenu();

// The command's execute procedure: runs the main dialog modally.
void ExecuteCommand(void* clientData);

}  // namespace plugin

#endif  // PLUGIN_SHELL_PLUGIN_MENU_H_
