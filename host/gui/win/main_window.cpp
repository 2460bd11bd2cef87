/*
 * Drives the main window, which hosts a ResultsView, a menu bar built from the model's menus with
 * host File commands for documents and reports, and shell file drops. The order of use is: the
 * constructor, which places the window from saved geometry, then Attach with the model,
 * AcceptDrops with the driver, Show, and Run. Plug-in commands go to the model through items_,
 * indexed from kFirstPluginCommand. A drop is turned into a preselection for the driver, and a
 * posted kChooseAtStart then asks the model to open its dialog outside the drop's message.
 * WM_DESTROY saves the last place for the next start.
 */
#include "host/gui/win/main_window.h"

#include <shellapi.h>

#include <algorithm>
#include <optional>

#include "host/gui/drop_request.h"
#include "host/gui/run_report.h"
#include "host/gui/win/dropped_files.h"
#include "host/gui/win/item_pickers.h"
#include "host/gui/win/results_view.h"
#include "host/gui/win/wide_text.h"
#include "host/gui/win/win32_driver.h"

namespace host::gui {
namespace {

constexpr UINT kChooseAtStart = WM_APP + 1;
// Used when no geometry was saved, and it is then shown not maximized.
constexpr WindowRect kDefaultPlace{40, 40, 900, 600};

ATOM RegisterMainWindowClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window once it knows its object
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kMainWindowClass;
    return RegisterClassExW(&wc);
  }();
  return atom;
}

// Converts the work area's edges into x, y, width and height.
WindowRect WorkArea() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

// A save dialog may add the chosen type's extension to a name that already
// ends in a report's (Wine's does): the name as the person typed it wins.
std::string AsTyped(const std::string& picked) {
  // A dot before the last separator belongs to a folder name, so the name has no extension to
  // strip.
  const size_t dot = picked.find_last_of('.');
  const size_t separator = picked.find_last_of("\\/");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return picked;
  const std::string typed = picked.substr(0, dot);
  const std::optional<ReportKind> added = ReportKindOf(picked);
  const std::optional<ReportKind> named = ReportKindOf(typed);
  // Drops the last extension only when both the full name and the name without it are of a report
  // kind; for a name x.A.B where both B and A are report extensions, x.A is returned.
  return added && named ? typed : picked;
}

WindowGeometry StartingPlace() {
  const WindowGeometry remembered = LoadWindowGeometry().value_or(WindowGeometry{kDefaultPlace, false});
  // The saved or default place is fitted to the current work area, so a frame saved on a screen
  // that is no longer there still opens visible.
  return FitToScreen(remembered, WorkArea());
}

}  // namespace

// place_ is set in the initialiser list because CreateWindowExW below takes its frame.
MainWindow::MainWindow() : place_(StartingPlace()) {
  RegisterMainWindowClass();
  // Tab moves between the filters and the list, as in a dialog.
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kMainWindowClass, kMainWindowTitle,
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place_.frame.x, place_.frame.y,
                          place_.frame.width, place_.frame.height, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ == nullptr) return;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  // The results view is created only after the window exists and routes to this object; it starts
  // with an empty document path.
  results_ = std::make_unique<ResultsView>(hwnd_);
  results_->ShowDocument({});
}

MainWindow::~MainWindow() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    // Clearing the pointer keeps DestroyWindow's WM_DESTROY from reaching OnMessage, so no
    // geometry is saved and no quit is posted on this path.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// Entries with child items become popups; each leaf is copied into items_ and gets
// kFirstPluginCommand plus its index, and leaves that do not execute are grayed.
void MainWindow::AddItems(HMENU into, const std::vector<MenuItemView>& items) {
  for (const MenuItemView& item : items) {
    const std::wstring title = Wide(item.title);
    if (!item.items.empty()) {
      HMENU sub = CreatePopupMenu();
      AddItems(sub, item.items);
      AppendMenuW(into, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), title.c_str());
      continue;
    }
    const UINT id = kFirstPluginCommand + static_cast<UINT>(items_.size());
    items_.push_back(item);
    AppendMenuW(into, MF_STRING | (item.executes ? 0 : MF_GRAYED), id, title.c_str());
  }
}

void MainWindow::Attach(MainWindowModel& model) {
  model_ = &model;
  // The host's File menu carries its own Open..., reports and Exit around
  // whatever the plug-ins added there.
  HMENU bar = CreateMenu();
  auto addMenu = [&](const std::string& title, const std::vector<MenuItemView>& items) {
    HMENU popup = CreatePopupMenu();
    const bool file = title == "File";
    if (file) {
      // fileMenu_ is recorded here so that EnableReports can find the report commands later.
      fileMenu_ = popup;
      AppendMenuW(popup, MF_STRING, kCommandOpen, L"&Open...");
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(popup, MF_STRING, kCommandSaveReport, L"Save Report &As...");
      AppendMenuW(popup, MF_STRING, kCommandBrowseReport, L"Open Report in &Browser");
    }
    AddItems(popup, items);
    if (file) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(popup, MF_STRING, kCommandExit, L"E&xit");
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(title).c_str());
  };
  const std::vector<MenuView> menus = model.Menus();
  const bool hostHasFile =
      std::any_of(menus.begin(), menus.end(), [](const MenuView& m) { return m.title == "File"; });
  if (!hostHasFile) addMenu("File", {});
  for (const MenuView& menu : menus) addMenu(menu.title, menu.items);
  SetMenu(hwnd_, bar);
  // This must follow the menu building, because EnableReports does nothing while fileMenu_ is
  // null. The report commands start grayed unless the view already holds a run.
  EnableReports(results_->run() != nullptr);
  DrawMenuBar(hwnd_);
}

void MainWindow::AcceptDrops(Win32Driver& driver) {
  driver_ = &driver;
  // Dropped ignores drops until driver_ is set, so this is called after Attach.
  DragAcceptFiles(hwnd_, TRUE);
}

void MainWindow::ShowDocument(const std::string& path) {
  results_->ShowDocument(Wide(path));
}

void MainWindow::ShowRun(const CapturedRun& run) {
  results_->ShowRun(run);
  EnableReports(true);
}

void MainWindow::EnableReports(bool enable) {
  // Before Attach there is no File menu to update.
  if (fileMenu_ == nullptr) return;
  const UINT state = MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(fileMenu_, kCommandSaveReport, state);
  EnableMenuItem(fileMenu_, kCommandBrowseReport, state);
}

void MainWindow::Show(bool openVerilune) {
  // A window saved as maximized opens maximized over its remembered normal frame.
  ShowWindow(hwnd_, place_.maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
  UpdateWindow(hwnd_);
  if (openVerilune) PostMessageW(hwnd_, kChooseAtStart, 0, 0);
}

int MainWindow::Run() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    // IsDialogMessageW gives Tab and Enter their dialog meaning among the child controls, and any
    // message it handles skips translation and dispatch. The IsWindow check stops this once the
    // window has been destroyed.
    if (IsWindow(hwnd_) && IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

void MainWindow::Complain(const std::string& error, UINT icon) {
  MessageBoxW(hwnd_, Wide(error).c_str(), kMainWindowTitle, MB_OK | icon);
}

void MainWindow::OpenDocument() {
  if (model_ == nullptr) return;
  VuiPicker picker{};
  picker.kind = VuiPickOpen;
  picker.origin = VuiOriginHost;
  picker.title = "Open";
  picker.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";
  const PickerOutcome outcome = RunItemPicker(picker, hwnd_);
  // Only the first chosen path is opened.
  if (outcome.answer != VuiPickOk || outcome.paths.empty()) return;
  std::string error;
  if (!model_->Open(outcome.paths.front(), &error)) {
    Complain(error);
    return;
  }
  ShowDocument(outcome.paths.front());
}

void MainWindow::SaveReport() {
  const CapturedRun* run = results_->run();
  if (run == nullptr) return;
  VuiPicker picker{};
  picker.kind = VuiPickSave;
  picker.origin = VuiOriginHost;
  picker.title = "Save Report As";
  picker.filter = ReportPickerFilter();
  // No default extension: a dialog adds it to a name of another kind too.
  picker.initialName = "verilune-report";
  const PickerOutcome outcome = RunItemPicker(picker, hwnd_);
  // Cancelling is silent; any other answer without a path is reported as a failure.
  if (outcome.answer == VuiPickCancel) return;
  if (outcome.answer != VuiPickOk || outcome.paths.empty()) {
    Complain("The save dialog could not be shown.");
    return;
  }
  // A name of a report's kind says which; else the type the person chose.
  const std::string picked = AsTyped(outcome.paths.front());
  // A report extension in the name decides the kind; otherwise the filter type chosen in the
  // dialog, counted from 0, picks it through ReportKindAt.
  const ReportKind kind = ReportKindOf(picked).value_or(ReportKindAt(outcome.fileType));
  std::string error;
  if (!SaveRunReport(*run, kind, WithReportExtension(picked, kind), &error)) Complain(error);
}

void MainWindow::BrowseReport() {
  const CapturedRun* run = results_->run();
  if (run == nullptr) return;
  std::string error;
  // An empty path signals that the page could not be written, with the reason in error.
  const std::filesystem::path page = WriteBrowserPage(*run, &error);
  if (page.empty()) {
    Complain(error);
    return;
  }
  // The wide path is converted to UTF-8 for OpenWithDesktop.
  if (!OpenWithDesktop(Narrow(page.wstring()), &error)) Complain(error);
}

void MainWindow::OpenSelectedFile() {
  const std::optional<std::string> path = results_->SelectedPath();
  if (!path) return;
  std::string error;
  if (!OpenWithDesktop(*path, &error)) Complain(error);
}

void MainWindow::Dropped(HDROP drop) {
  const std::vector<std::string> paths = DroppedPaths(drop);
  // The drop handle is released as soon as its paths are copied, before any of the early returns
  // below.
  DragFinish(drop);
  // A dialog already open has the person's attention; the drop waits for none.
  if (model_ == nullptr || driver_ == nullptr || !IsWindowEnabled(hwnd_) ||
      driver_->ActiveDialog() != nullptr)
    return;
  std::string refusal;
  // A drop that is not a usable request is explained with an information box rather than an error.
  const std::optional<RunRequest> request = DropRequest(paths, &refusal);
  if (!request) {
    Complain(refusal, MB_ICONINFORMATION);
    return;
  }
  driver_->Preselect(Preselection(*request));
  // The dialog runs its own loop: not inside the drop's message.
  PostMessageW(hwnd_, kChooseAtStart, 0, 0);
}

void MainWindow::RememberPlace() {
  // A minimized window keeps the place it had before it was minimized.
  if (IsIconic(hwnd_)) return;
  place_.maximized = IsZoomed(hwnd_) != FALSE;
  // While the window is maximized, the last normal frame is kept, so a restore at the next start
  // returns to it.
  if (place_.maximized) return;
  RECT frame{};
  if (!GetWindowRect(hwnd_, &frame)) return;
  place_.frame = {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kChooseAtStart:
      // ChooseVerilune reports false when no plug-in offers the command, which the box names.
      if (model_ != nullptr && !model_->ChooseVerilune()) {
        MessageBoxW(hwnd_, L"No plug-in offers the command Extensions > Vantrel > Verilune...",
                    kMainWindowTitle, MB_OK | MB_ICONWARNING);
      }
      return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      // A non-zero lParam means a control sent the command, and the results view gets the first
      // chance to handle it.
      if (lParam != 0 && results_->OnCommand(static_cast<int>(id), HIWORD(wParam))) return 0;
      if (id == IDOK) {
        // Enter, as the dialog manager passes it on: opens the selected file.
        if (GetFocus() == results_->list()) OpenSelectedFile();
      } else if (id == kCommandOpen) {
        OpenDocument();
      } else if (id == kCommandSaveReport) {
        SaveReport();
      } else if (id == kCommandBrowseReport) {
        BrowseReport();
      } else if (id == kCommandExit) {
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      } else if (id >= kFirstPluginCommand && id - kFirstPluginCommand < items_.size()) {
        if (model_ != nullptr) model_->Choose(items_[id - kFirstPluginCommand]);
      }
      return 0;
    }
    case WM_NOTIFY: {
      auto& header = *reinterpret_cast<NMHDR*>(lParam);
      // Double-clicking or pressing Enter on a list item opens that item's file.
      if (header.hwndFrom == results_->list() && header.code == LVN_ITEMACTIVATE) {
        OpenSelectedFile();
        return 0;
      }
      LRESULT result = 0;
      // The results view may supply the notification's result; anything it does not handle gets
      // default processing.
      if (results_->OnNotify(header, &result)) return result;
      return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    case WM_DROPFILES:
      Dropped(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SIZE:
      results_->Layout();
      // Sizing lays out the view again and records the new frame or maximized state.
      RememberPlace();
      return 0;
    case WM_MOVE:
      RememberPlace();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      // Only the minimum tracking size is changed; the other limits keep the values Windows filled
      // in.
      limits->ptMinTrackSize = {kWindowMinWidth, kWindowMinHeight};
      return 0;
    }
    case WM_CLOSE:
      // A dialog of the plug-in still open keeps its owner, as a modal one does.
      if (IsWindowEnabled(hwnd_)) DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // The place is saved while the window still exists, before the quit ends Run.
      SaveWindowGeometry(place_);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

}  // namespace host::gui
