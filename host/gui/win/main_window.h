// The host's main window for `verilune --gui`: a menu bar with the host's
// File menu and every menu the plug-ins filled, the active document, and the
// files of the dialog's last run with its reports. Choosing a plug-in's item
// runs its command, as the host does; a PDF or folder dropped on the window
// opens the Verilune dialog with it preselected. The window comes back where
// the person left it.
#ifndef HOST_GUI_WIN_MAIN_WINDOW_H_
#define HOST_GUI_WIN_MAIN_WINDOW_H_

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "host/gui/main_window_model.h"
#include "host/gui/run_capture.h"
#include "host/gui/window_geometry.h"

namespace host::gui {

class ResultsView;
class Win32Driver;

inline constexpr wchar_t kMainWindowClass[] = L"VeriluneHostWindow";
inline constexpr wchar_t kMainWindowTitle[] = L"Verilune Host";

// The File menu's commands, clear of IDOK and IDCANCEL, which the dialog
// manager sends for Enter and Escape.
inline constexpr UINT kCommandOpen = 101;
inline constexpr UINT kCommandExit = 102;
inline constexpr UINT kCommandSaveReport = 103;
inline constexpr UINT kCommandBrowseReport = 104;
// Plug-in items are numbered from here, in menu order.
inline constexpr UINT kFirstPluginCommand = 1000;

class MainWindow {
 public:
  // Where the window stood when last closed, else a default place.
  MainWindow();
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

  // Builds the menu bar from the host's menus once the plug-ins are loaded.
  void Attach(MainWindowModel& model);
  // Drops open the dialog through `driver`, which preselects what was dropped.
  void AcceptDrops(Win32Driver& driver);
  // Names the active document in the window.
  void ShowDocument(const std::string& path);
  // Shows the files of a run of the dialog, and offers its reports.
  void ShowRun(const CapturedRun& run);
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
  void SaveReport();
  void BrowseReport();
  void OpenSelectedFile();
  void Dropped(HDROP drop);
  void EnableReports(bool enable);
  void RememberPlace();
  void Complain(const std::string& error, UINT icon = MB_ICONERROR);

  HWND hwnd_ = nullptr;
  MainWindowModel* model_ = nullptr;
  Win32Driver* driver_ = nullptr;
  HMENU fileMenu_ = nullptr;
  std::unique_ptr<ResultsView> results_;
  std::vector<MenuItemView> items_;  // plug-in items, by command number
  WindowGeometry place_;             // the normal place, as last seen
};

}  // namespace host::gui

#endif  // HOST_GUI_WIN_MAIN_WINDOW_H_
