/*
 * Implements the file and folder pickers over the UI driver rather than a dialog template. The
 * constructor keeps its arguments as strings and points m_ofn into them. DoModal passes those
 * values to VuiPick, stores the chosen paths in chosen_, and copies the first into the buffer
 * m_ofn.lpstrFile points at. The path accessors and the 1-based POSITION iteration read chosen_,
 * and PickerKind lets the folder picker reuse the same DoModal.
 */
#include "platform/ui/file_dialog.h"

#include <cstdint>
#include <cstring>

#include "platform/ui/window_state.h"

namespace {

// The class library's "a|b|c|d||" becomes Win32's "a\0b\0c\0d\0\0".
std::string Win32Filter(const std::string& filter) {
  std::string converted = filter;
  for (char& c : converted) {
    if (c == '|') c = '\0';
  }
  // This extra NUL, plus the one c_str adds, ends the list with two NULs even when the filter
  // lacks its trailing "||".
  converted.push_back('\0');
  return converted;
}

const char* OrNull(const std::string& text) {
  // Empty strings become null, so the driver sees the value as not given.
  return text.empty() ? nullptr : text.c_str();
}

}  // namespace

CCommonDialog::CCommonDialog(CWnd* parent) : CDialog(0, parent) {}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent, DWORD size, BOOL vistaStyle)
    : CCommonDialog(parent),
      m_ofn{},
      openFileDialog_(openFileDialog),
      vistaStyle_(vistaStyle),
      defExt_(defExt != nullptr ? defExt : ""),
      fileName_(fileName != nullptr ? fileName : ""),
      filter_(filter != nullptr ? filter : ""),
      filterWin32_(Win32Filter(filter_)),
      fileBuffer_(MAX_PATH, '\0') {
  // A size of 0 means sizeof(OPENFILENAME).
  m_ofn.lStructSize = size != 0 ? size : sizeof(OPENFILENAME);
  m_ofn.hwndOwner = parent != nullptr ? parent->m_hWnd : nullptr;
  m_ofn.lpstrFilter = filter_.empty() ? nullptr : filterWin32_.c_str();
  m_ofn.lpstrFile = fileBuffer_.data();
  m_ofn.nMaxFile = static_cast<DWORD>(fileBuffer_.size());
  m_ofn.Flags = flags | OFN_EXPLORER;
  m_ofn.lpstrDefExt = OrNull(defExt_);
  // The buffer starts as all zeros and at most MAX_PATH - 1 bytes are copied, so it stays
  // NUL-terminated.
  std::strncpy(fileBuffer_.data(), fileName_.c_str(), fileBuffer_.size() - 1);
}

CFileDialog::~CFileDialog() = default;

int CFileDialog::PickerKind() const {
  return openFileDialog_ ? VuiPickOpen : VuiPickSave;
}

INT_PTR CFileDialog::DoModal() {
  chosen_.clear();
  VuiPicker picker{};
  picker.kind = PickerKind();
  picker.origin = VuiOriginClassLibrary;
  picker.owner = reinterpret_cast<uint64_t>(m_ofn.hwndOwner);
  picker.title = m_ofn.lpstrTitle;
  picker.initialFolder = m_ofn.lpstrInitialDir;
  picker.initialName = OrNull(fileName_);
  picker.defaultExtension = m_ofn.lpstrDefExt;
  picker.filter = OrNull(filter_);
  picker.flags = m_ofn.Flags;
  VuiPickResult result{};
  // A failed pick or an empty result answers IDCANCEL and leaves chosen_ empty.
  if (VuiPick(&picker, &result) != VuiPickOk || result.count <= 0) return IDCANCEL;
  // Without OFN_ALLOWMULTISELECT, only the first path is kept.
  const int32_t count = (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0 ? result.count : 1;
  for (int32_t i = 0; i < count; ++i) chosen_.emplace_back(result.paths[i] != nullptr ? result.paths[i] : "");
  std::memset(fileBuffer_.data(), 0, fileBuffer_.size());
  std::strncpy(fileBuffer_.data(), chosen_.front().c_str(), fileBuffer_.size() - 1);
  return IDOK;
}

std::string CFileDialog::GetPathName() const {
  return chosen_.empty() ? std::string() : chosen_.front();
}

std::string CFileDialog::GetFileName() const {
  const std::string path = GetPathName();
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

POSITION CFileDialog::GetStartPosition() const {
  // Positions are 1-based indices into chosen_, cast to pointers; null means there is no
  // selection.
  return chosen_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

std::string CFileDialog::GetNextPathName(POSITION& pos) const {
  const auto index = reinterpret_cast<uintptr_t>(pos);
  if (index == 0 || index > chosen_.size()) {
    pos = nullptr;
    return std::string();
  }
  // With three paths, position 1 returns the first path and moves to 2, and position 3 returns the
  // third and becomes null.
  pos = index < chosen_.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
  return chosen_[index - 1];
}

CFolderPickerDialog::CFolderPickerDialog(LPCSTR folder, DWORD flags, CWnd* parent, DWORD size, BOOL)
    : CFileDialog(TRUE, nullptr, nullptr, flags, nullptr, parent, size, TRUE),
      folder_(folder != nullptr ? folder : "") {
  // Set here, after folder_ is built, so the pointer refers to this object's own copy.
  m_ofn.lpstrInitialDir = OrNull(folder_);
}

CFolderPickerDialog::~CFolderPickerDialog() = default;

int CFolderPickerDialog::PickerKind() const {
  return VuiPickFolder;
}
