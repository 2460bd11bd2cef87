#include "host/gui/win/main_window.h"

#include <algorithm>

#include "host/gui/win/item_pickers.h"
#include "host/gui/win/wide_text.h"

namespace host::gui {
namespace {

constexpr UINT kChooseAtStart = WM_APP + 1;

ATOM RegisterMainWindowClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window once it knows its object
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kMainWindowClass;
    return RegisterClassExW(&wc);
  }();
  return atom;
}

}  // namespace

MainWindow::MainWindow() {
  RegisterMainWindowClass();
  hwnd_ = CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW, 40, 40, 760, 560,
                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ == nullptr) return;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
}

MainWindow::~MainWindow() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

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
  // The host's File menu carries its own Open... and Exit around whatever
  // the plug-ins added there.
  HMENU bar = CreateMenu();
  auto addMenu = [&](const std::string& title, const std::vector<MenuItemView>& items) {
    HMENU popup = CreatePopupMenu();
    const bool file = title == "File";
    if (file) AppendMenuW(popup, MF_STRING, kCommandOpen, L"&Open...");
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
  DrawMenuBar(hwnd_);
}

void MainWindow::ShowDocument(const std::string& path) {
  document_ = Wide(path);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void MainWindow::Show(bool openVerilune) {
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  if (openVerilune) PostMessageW(hwnd_, kChooseAtStart, 0, 0);
}

int MainWindow::Run() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

void MainWindow::OpenDocument() {
  if (model_ == nullptr) return;
  VuiPicker picker{};
  picker.kind = VuiPickOpen;
  picker.origin = VuiOriginHost;
  picker.title = "Open";
  picker.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";
  const PickerOutcome outcome = RunItemPicker(picker, hwnd_);
  if (outcome.answer != VuiPickOk || outcome.paths.empty()) return;
  std::string error;
  if (!model_->Open(outcome.paths.front(), &error)) {
    MessageBoxW(hwnd_, Wide(error).c_str(), kMainWindowTitle, MB_OK | MB_ICONERROR);
    return;
  }
  ShowDocument(outcome.paths.front());
}

void MainWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT area;
  GetClientRect(hwnd_, &area);
  InflateRect(&area, -12, -12);
  const std::wstring line = document_.empty() ? L"No document is open. File > Open... opens one."
                                              : L"Active document: " + document_;
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, line.c_str(), -1, &area, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kChooseAtStart:
      if (model_ != nullptr && !model_->ChooseVerilune()) {
        MessageBoxW(hwnd_, L"No plug-in offers the command Extensions > Vantrel > Verilune...",
                    kMainWindowTitle, MB_OK | MB_ICONWARNING);
      }
      return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (id == kCommandOpen) {
        OpenDocument();
      } else if (id == kCommandExit) {
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      } else if (id >= kFirstPluginCommand && id - kFirstPluginCommand < items_.size()) {
        if (model_ != nullptr) model_->Choose(items_[id - kFirstPluginCommand]);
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
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

}  // namespace host::gui
