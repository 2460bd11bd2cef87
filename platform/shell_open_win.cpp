/*
 * Opens the target with the shell's open verb and returns ShellExecuteW's result as an int,
 * ignoring the wait choice.
 */
#include <windows.h>

#include <shellapi.h>

#include "platform/shell_open.h"

namespace platform {

int ShellOpen(const std::u16string& target, ShellOpenWait) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(target.c_str()),
                                         nullptr, nullptr, SW_SHOWNORMAL);
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace platform
