/*
 * Shows the common item dialog for a VuiPicker. RunItemPicker makes sure the thread has an
 * apartment, creates the save or open dialog, and lets SplitFilter and Configure turn the request
 * into dialog settings. It attaches a PickerSizer for the duration of Show and hands the dialog to
 * Results to collect the chosen paths. ComPtr releases each interface it holds when it leaves
 * scope, so all of them are gone before the apartment is uninitialised.
 */
#include "host/gui/win/item_pickers.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <algorithm>

#include "host/gui/win/wide_text.h"
#include "host/gui/window_geometry.h"
#include "platform/hostapi/hft.h"

namespace host::gui {
namespace {

// Holds one COM reference and releases it on destruction; out() exposes the slot to a call that
// fills it, and every use here is on a pointer that is still empty.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_ != nullptr) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// Opens the picker at a usable size: a dialog smaller than the smallest
// picker grows to it once it shows, centred where it stood. COM interfaces
// have no virtual destructor by design: Release ends an object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class PickerSizer final : public IFileDialogEvents {
 public:
  // IUnknown: lives on the caller's stack, for the one Show it watches.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IFileDialogEvents) {
      *out = static_cast<IFileDialogEvents*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constant because the object lives on RunItemPicker's stack and is unadvised
  // before it goes out of scope, so nothing is ever freed through Release.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* dialog) override {
    // sized_ becomes true once Grow has either resized the window or found it big enough, so later
    // folder changes leave the size alone; if the window was not found, the next folder change
    // tries again.
    if (!sized_) sized_ = Grow(dialog);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*,
                                             FDE_SHAREVIOLATION_RESPONSE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override {
    return E_NOTIMPL;
  }

 private:
  // Finds the dialog's window through IOleWindow and scales the minimum size from 96 DPI to the
  // screen's DPI; at 144 DPI, for example, both minimums grow by half. Only sides that fall short
  // grow, and the new frame is centred over the old one within the work area.
  static bool Grow(IFileDialog* dialog) {
    IOleWindow* site = nullptr;
    HWND window = nullptr;
    if (FAILED(dialog->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&site)))) return false;
    const bool found = SUCCEEDED(site->GetWindow(&window)) && window != nullptr;
    site->Release();
    if (!found) return false;
    RECT frame{};
    GetWindowRect(window, &frame);
    HDC dc = GetDC(window);
    // Without a device context, the size is scaled as if the screen were 96 DPI.
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc != nullptr) ReleaseDC(window, dc);
    const LONG width =
        std::max(frame.right - frame.left, static_cast<LONG>(MulDiv(kPickerMinWidth, dpi, 96)));
    const LONG height =
        std::max(frame.bottom - frame.top, static_cast<LONG>(MulDiv(kPickerMinHeight, dpi, 96)));
    if (width == frame.right - frame.left && height == frame.bottom - frame.top) return true;
    RECT screen{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    const WindowRect place =
        CentreOver({frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}, width, height,
                   {screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top});
    SetWindowPos(window, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
  }

  bool sized_ = false;
};
#pragma GCC diagnostic pop

bool FileSystemPath(IShellItem* item, std::string* path) {
  PWSTR wide = nullptr;
  // SIGDN_FILESYSPATH fails for items that have no file system path, and those items are dropped.
  // The string returned by the shell is freed with CoTaskMemFree.
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &wide)) || wide == nullptr) return false;
  *path = Narrow(wide);
  CoTaskMemFree(wide);
  return !path->empty();
}

bool Multiple(const VuiPicker& picker) {
  if (picker.kind != VuiPickOpen) return false;
  // Host requests carry the host's allow-multiple flag, while any other origin is read as common
  // dialog OFN flags; save and folder pickers never select more than one item.
  return picker.origin == VuiOriginHost ? (picker.flags & kAVOpenSaveAllowMultiple) != 0
                                        : (picker.flags & OFN_ALLOWMULTISELECT) != 0;
}

FILEOPENDIALOGOPTIONS Options(const VuiPicker& picker, FILEOPENDIALOGOPTIONS options) {
  // The dialog's own default options are kept and these are added; FOS_NOCHANGEDIR leaves the
  // process's current directory as it was.
  options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  if (picker.kind == VuiPickFolder) options |= FOS_PICKFOLDERS;
  if (Multiple(picker)) options |= FOS_ALLOWMULTISELECT;
  // Only class library requests carry OFN flags, so only those are mapped to the matching FOS
  // options.
  if (picker.origin == VuiOriginClassLibrary) {
    if ((picker.flags & OFN_FILEMUSTEXIST) != 0) options |= FOS_FILEMUSTEXIST;
    if ((picker.flags & OFN_OVERWRITEPROMPT) != 0) options |= FOS_OVERWRITEPROMPT;
  }
  return options;
}

void Configure(IFileDialog* dialog, const VuiPicker& picker, const std::vector<FilterPair>& filters) {
  FILEOPENDIALOGOPTIONS options = 0;
  if (SUCCEEDED(dialog->GetOptions(&options))) dialog->SetOptions(Options(picker, options));
  if (picker.title != nullptr) dialog->SetTitle(Wide(picker.title).c_str());
  // Folder pickers get no file types. The specs point into the strings of filters, which stay
  // alive for the whole call.
  if (!filters.empty() && picker.kind != VuiPickFolder) {
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const FilterPair& pair : filters) specs.push_back({pair.description.c_str(), pair.patterns.c_str()});
    dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
  }
  if (picker.defaultExtension != nullptr && picker.defaultExtension[0] != '\0') {
    dialog->SetDefaultExtension(Wide(picker.defaultExtension).c_str());
  }
  if (picker.initialName != nullptr && picker.initialName[0] != '\0') {
    dialog->SetFileName(Wide(picker.initialName).c_str());
  }
  if (picker.initialFolder != nullptr && picker.initialFolder[0] != '\0') {
    ComPtr<IShellItem> folder;
    // A folder that cannot be parsed into a shell item leaves the dialog at its default folder.
    if (SUCCEEDED(SHCreateItemFromParsingName(Wide(picker.initialFolder).c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(folder.out())))) {
      dialog->SetFolder(folder.get());
    }
  }
}

PickerOutcome Results(IFileDialog* dialog, const VuiPicker& picker) {
  PickerOutcome outcome;
  // The answer is Ok even when no path can be read, so callers check paths as well.
  outcome.answer = VuiPickOk;
  if (Multiple(picker)) {
    ComPtr<IFileOpenDialog> open;
    ComPtr<IShellItemArray> items;
    DWORD count = 0;
    if (FAILED(dialog->QueryInterface(IID_IFileOpenDialog, reinterpret_cast<void**>(open.out()))) ||
        FAILED(open->GetResults(items.out())) || FAILED(items->GetCount(&count))) {
      // A failure here returns Ok with no paths.
      return outcome;
    }
    for (DWORD i = 0; i < count; ++i) {
      ComPtr<IShellItem> item;
      std::string path;
      if (SUCCEEDED(items->GetItemAt(i, item.out())) && FileSystemPath(item.get(), &path))
        outcome.paths.push_back(path);
    }
    return outcome;
  }
  UINT type = 0;
  // The dialog's type index counts from 1; for example, index 2 gives fileType 1.
  // Multiple-selection results leave fileType at 0.
  if (SUCCEEDED(dialog->GetFileTypeIndex(&type)) && type > 0) outcome.fileType = static_cast<int>(type) - 1;
  ComPtr<IShellItem> item;
  std::string path;
  if (SUCCEEDED(dialog->GetResult(item.out())) && FileSystemPath(item.get(), &path))
    outcome.paths.push_back(path);
  return outcome;
}

}  // namespace

// Only text that is followed by a bar becomes a segment, and segments are paired as description
// and patterns. "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||" gives five segments, the last one
// empty, and so two pairs; an unpaired last segment is dropped, and a pair with an empty
// description is dropped with its patterns.
std::vector<FilterPair> SplitFilter(const std::string& filter) {
  std::vector<std::string> segments;
  size_t start = 0;
  for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
    segments.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FilterPair> pairs;
  for (size_t i = 0; i + 1 < segments.size(); i += 2) {
    if (segments[i].empty()) continue;
    pairs.push_back({Wide(segments[i]), Wide(segments[i + 1])});
  }
  return pairs;
}

PickerOutcome RunItemPicker(const VuiPicker& picker, HWND owner) {
  // Pickers run on the window thread, which the host set up as a
  // single-threaded apartment; this only covers a caller that did not.
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  PickerOutcome outcome;
  // Fail stays the answer if the dialog cannot be created or Show fails for any reason other than
  // cancellation.
  outcome.answer = VuiPickFail;
  {
    ComPtr<IFileDialog> dialog;
    // The folder picker is the open dialog with FOS_PICKFOLDERS, which Options adds.
    const CLSID& kind = picker.kind == VuiPickSave ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
    if (SUCCEEDED(CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                   reinterpret_cast<void**>(dialog.out())))) {
      const std::vector<FilterPair> filters = SplitFilter(picker.filter != nullptr ? picker.filter : "");
      Configure(dialog.get(), picker, filters);
      PickerSizer sizer;
      DWORD cookie = 0;
      const bool advised = SUCCEEDED(dialog->Advise(&sizer, &cookie));
      const HRESULT shown = dialog->Show(owner);
      // Unadvise runs before sizer leaves scope, so the dialog keeps no pointer to it afterwards.
      if (advised) dialog->Unadvise(cookie);
      if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        outcome.answer = VuiPickCancel;
      } else if (SUCCEEDED(shown)) {
        outcome = Results(dialog.get(), picker);
      }
    }
  }
  if (SUCCEEDED(apartment)) CoUninitialize();
  return outcome;
}

}  // namespace host::gui
