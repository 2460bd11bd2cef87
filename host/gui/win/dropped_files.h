// The paths of files and folders dropped on a window from the shell.
#ifndef HOST_GUI_WIN_DROPPED_FILES_H_
#define HOST_GUI_WIN_DROPPED_FILES_H_

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace host::gui {

// UTF-8, in the order the drop lists them.
std::vector<std::string> DroppedPaths(HDROP drop);

}  // namespace host::gui

#endif  // HOST_GUI_WIN_DROPPED_FILES_H_
