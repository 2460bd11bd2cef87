// The host's main window for `verilune --gui`: a menu bar with the host's
// File menu and every menu the plug-ins filled, and a line naming the active
// document. Choosing a plug-in's item runs its command, as the host does.
#ifndef HOST_GUI_WIN_MAIN_WINDOW_H_
#define HOST_GUI_WIN_MAIN_WINDOW_H_

#include <windows.h>

#include <string>
#include <vector>

#include "host/gui/main_window_model.h"

namespace host::gui {

inline constexpr wchar_t kMainWindowClass[] = L"VeriluneHostWindow";
inline constexpr wchar_t kMainWindowTitle[] = L"Verilune Host";

// The File menu's commands.
inline constexpr UINT kCommandOpen = 1;
inline constexpr UINT kCommandExit = 2;
// Plug-in items are numbered from here, in menu order.
inline constexpr UINT kFirstPluginCommand = 1000;

class MainWindow {
 public:
  MainWindow();
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

  // Builds the menu bar from the host's menus once the plug-ins are loaded.
  void Attach(MainWindowModel& model);
  // Names the active document in the window.
  void ShowDocument(const std::string& path);
  // Shows the window and, once its loop runs, opens the Verilune dialog
  // when `openVerilune`.
  void Show(bool openVerilune);
  // Runs the message loop until the window is closed; answers the exit code.
  int Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void AddItems(HMENU into, const std::vector<MenuItemView>& items);
  void OpenDocument();
  void Paint();

  HWND hwnd_ = nullptr;
  MainWindowModel* model_ = nullptr;
  std::vector<MenuItemView> items_;  // plug-in items, by command number
  std::wstring document_;
};

}  // namespace host::gui

#endif  // HOST_GUI_WIN_MAIN_WINDOW_H_
