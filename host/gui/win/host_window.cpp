/*
 * Drives a plain top-level host window. The constructor creates it, Attach builds its menu bar
 * from the plug-ins' top menus, ShowAndChoose shows it and may queue a start-up command, and Run
 * pumps messages until WM_QUIT. WindowProc reaches the object through GWLP_USERDATA. Menu command
 * ids index items_, so a WM_COMMAND resolves back to the plug-in item that AddItems recorded.
 */
#include "host/gui/win/host_window.h"

#include <algorithm>

#include "host/gui/win/item_pickers.h"
#include "host/gui/win/wide_text.h"
#include "host/menu_bar.h"
#include "host/table_server.h"

namespace host::gui {
namespace {

// A private message, posted so that the start-up command runs from the message loop after the
// window has been painted, not inside ShowAndChoose.
constexpr UINT kChooseAtStart = WM_APP + 1;

// The static local registers the class once per process; later calls return the same atom,
// including a zero atom if registration failed.
ATOM RegisterHostClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window once it knows its object
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kHostWindowClass;
    return RegisterClassExW(&wc);
  }();
  return atom;
}

}  // namespace

HostWindow::HostWindow() {
  RegisterHostClass();
  hwnd_ = CreateWindowExW(0, kHostWindowClass, kHostWindowTitle, WS_OVERLAPPEDWINDOW, 40, 40, 760, 560,
                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ == nullptr) return;
  // User data is set before the window procedure is swapped, so the first message routed to
  // WindowProc already finds its object.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
}

HostWindow::~HostWindow() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    // With the pointer cleared, the messages that DestroyWindow sends go to DefWindowProcW, so
    // this path never reaches OnMessage's WM_DESTROY and posts no quit message.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// Walks the menu recursively: items with a submenu become popups and get no id. Each leaf gets
// kFirstPluginCommand plus its index in items_; for example, the third leaf added is
// kFirstPluginCommand + 2. Leaves without an execute callback are grayed.
void HostWindow::AddItems(HMENU into, const AVMenuOpaque& menu) {
  for (AVMenuItemOpaque* item : menu.items) {
    const std::wstring title = Wide(item->title);
    if (item->submenu != nullptr) {
      HMENU sub = CreatePopupMenu();
      AddItems(sub, *item->submenu);
      AppendMenuW(into, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), title.c_str());
      continue;
    }
    const UINT id = kFirstPluginCommand + static_cast<UINT>(items_.size());
    items_.push_back(item);
    AppendMenuW(into, MF_STRING | (item->execute != nullptr ? 0 : MF_GRAYED), id, title.c_str());
  }
}

// When no plug-in menu is titled "File", an empty one is added first, so Open... and Exit always
// have a home. A plug-in File menu gets Open... before its items and a separator with Exit after
// them.
void HostWindow::Attach(HostApplication& app) {
  app_ = &app;
  // The host's File menu carries its own Open... and Exit around whatever
  // the plug-ins added there.
  HMENU bar = CreateMenu();
  auto addMenu = [&](const AVMenuOpaque* menu, const std::string& title) {
    HMENU popup = CreatePopupMenu();
    const bool file = title == "File";
    if (file) AppendMenuW(popup, MF_STRING, kCommandOpen, L"&Open...");
    if (menu != nullptr) AddItems(popup, *menu);
    if (file) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(popup, MF_STRING, kCommandExit, L"E&xit");
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(title).c_str());
  };
  const std::vector<AVMenuOpaque*>& menus = app.server().menus().TopMenus();
  const bool hostHasFile =
      std::any_of(menus.begin(), menus.end(), [](const AVMenuOpaque* m) { return m->title == "File"; });
  if (!hostHasFile) addMenu(nullptr, "File");
  for (const AVMenuOpaque* menu : menus) addMenu(menu, menu->title);
  // SetMenu attaches the bar and DrawMenuBar repaints it, because the window may already be
  // visible.
  SetMenu(hwnd_, bar);
  DrawMenuBar(hwnd_);
}

void HostWindow::ShowDocument(const std::string& path) {
  document_ = Wide(path);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// The name is kept for kChooseAtStart; an empty name posts nothing.
void HostWindow::ShowAndChoose(const std::string& name) {
  chooseAtStart_ = name;
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  if (!name.empty()) PostMessageW(hwnd_, kChooseAtStart, 0, 0);
}

int HostWindow::Run() {
  MSG msg;
  BOOL got;
  // GetMessageW returns -1 on error, which ends the loop with exit code 1, and 0 on WM_QUIT, whose
  // wParam carries the PostQuitMessage code.
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

void HostWindow::Execute(AVMenuItem item) {
  if (app_ == nullptr || item == nullptr || item->execute == nullptr) return;
  // The stored execute value is resolved through the server's CallbackProc before it is called; an
  // unresolved one is skipped.
  auto execute = reinterpret_cast<AVExecuteProc>(app_->server().CallbackProc(item->execute));
  if (execute != nullptr) execute(item->clientData);
}

void HostWindow::OpenDocument() {
  if (app_ == nullptr) return;
  VuiPicker picker{};
  picker.kind = VuiPickOpen;
  picker.origin = VuiOriginHost;
  picker.title = "Open";
  picker.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";
  const PickerOutcome outcome = RunItemPicker(picker, hwnd_);
  // A cancelled or failed picker, or one with no path, leaves the current document as it is; only
  // the first path is opened.
  if (outcome.answer != VuiPickOk || outcome.paths.empty()) return;
  std::string error;
  if (!app_->OpenDocument(outcome.paths.front(), &error)) {
    MessageBoxW(hwnd_, Wide(error).c_str(), kHostWindowTitle, MB_OK | MB_ICONERROR);
    return;
  }
  ShowDocument(outcome.paths.front());
}

void HostWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT area;
  GetClientRect(hwnd_, &area);
  // This leaves a 12-pixel margin inside the client area for the status line.
  InflateRect(&area, -12, -12);
  const std::wstring line = document_.empty() ? L"No document is open. File > Open... opens one."
                                              : L"Active document: " + document_;
  // The stock GUI font is selected for the text, and the previous font is restored before
  // EndPaint.
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, line.c_str(), -1, &area, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK HostWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that arrive before the user data is set, or after the destructor clears it, get
  // default handling.
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT HostWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kChooseAtStart:
      if (app_ != nullptr && !app_->ChooseCommand(chooseAtStart_)) {
        MessageBoxW(hwnd_, Wide("No plug-in offers the command " + chooseAtStart_ + ".").c_str(),
                    kHostWindowTitle, MB_OK | MB_ICONWARNING);
      }
      return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (id == kCommandOpen) {
        OpenDocument();
      } else if (id == kCommandExit) {
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      } else if (id >= kFirstPluginCommand && id - kFirstPluginCommand < items_.size()) {
        Execute(items_[id - kFirstPluginCommand]);
      }
      return 0;
    }
    case WM_CLOSE:
      // A dialog of the plug-in still open keeps its owner, as a modal one does.
      if (IsWindowEnabled(hwnd_)) DestroyWindow(hwnd_);
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_DESTROY:
      // Posting the quit message is what ends Run.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

}  // namespace host::gui
