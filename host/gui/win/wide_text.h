// Texts cross into the system as UTF-16: the plug-in's 8-bit texts are UTF-8,
// the process's ANSI code page (see the program's manifest).
#ifndef HOST_GUI_WIN_WIDE_TEXT_H_
#define HOST_GUI_WIN_WIDE_TEXT_H_

#include <windows.h>

#include <string>
#include <string_view>

namespace host::gui {

std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The window's text, whole.
std::wstring WindowText(HWND window);

}  // namespace host::gui

#endif  // HOST_GUI_WIN_WIDE_TEXT_H_
