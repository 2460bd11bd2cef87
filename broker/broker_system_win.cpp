#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "broker/broker_system.h"
#include "platform/shell_open.h"

namespace broker::sys {
namespace {

const wchar_t* W(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string KnownFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(path));
}

// Closed on every path out.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// The path of what the handle names, with every junction, link and short
// name undone: where the file really is, whatever the request called it.
std::u16string FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < path.size()) return std::u16string(path.begin(), path.begin() + length);
    path.resize(length);
  }
}

std::u16string FinalFolderPath(const std::u16string& folder) {
  if (folder.empty()) return {};
  const Handle handle(CreateFileW(W(folder), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return handle.valid() ? FinalPath(handle.get()) : std::u16string();
}

bool StartsWithFolder(const std::u16string& path, const std::u16string& folder) {
  return !folder.empty() && path.size() > folder.size() + 1 && path[folder.size()] == u'\\' &&
         CompareStringOrdinal(W(path), static_cast<int>(folder.size()), W(folder),
                              static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

// Below `folder`, every component is visible: no name starts with '.' and no
// folder on the way carries the hidden attribute (AppData, where programs
// keep their settings and the Startup folder, does).
bool NothingHiddenBelow(const std::u16string& path, const std::u16string& folder) {
  for (size_t start = folder.size() + 1; start < path.size();) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string::npos) end = path.size();
    if (path[start] == u'.') return false;
    if (end < path.size()) {
      const DWORD attributes = GetFileAttributesW(W(path.substr(0, end)));
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_HIDDEN) != 0) return false;
    }
    start = end + 1;
  }
  return true;
}

// The folders an export is judged against, as final paths.
struct ExportFolders {
  std::u16string temp;
  std::u16string profile;
  // Where programs keep their settings and startup entries. Hidden on
  // Windows, but the attribute can be taken away (and Wine never sets it).
  std::u16string appData;
  std::u16string localAppData;
};

// Where an export may put its file: below the temporary folder, or below the
// profile folder but not in either application-data folder; with nothing
// hidden below the folder it is in.
bool IsExportPlace(const std::u16string& path, const ExportFolders& folders) {
  if (StartsWithFolder(path, folders.temp)) return NothingHiddenBelow(path, folders.temp);
  return StartsWithFolder(path, folders.profile) && !StartsWithFolder(path, folders.appData) &&
         !StartsWithFolder(path, folders.localAppData) && NothingHiddenBelow(path, folders.profile);
}

// A file of ours made in the wrong place goes again, through its handle.
void DeleteOpened(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition));
}

bool CopyOpenFile(HANDLE in, HANDLE out) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return false;
    if (got == 0) return true;
    DWORD put = 0;
    if (!WriteFile(out, buffer.data(), got, &put, nullptr) || put != got) return false;
  }
}

// An export writes an image the module chose where the user's own programs
// look, so it only ever makes a new file (nothing there, not even a link),
// below the temporary folder or the profile folder, outside the
// application-data folders and nowhere hidden, all judged on where the file
// really is. The place is checked before the file is
// made and again on the file made, which is removed if it landed elsewhere.
CopyResult ExportNew(const std::u16string& from, const std::u16string& to) {
  const ExportFolders folders = {FinalFolderPath(TempFolder()), FinalFolderPath(KnownFolder(CSIDL_PROFILE)),
                                 FinalFolderPath(AppDataFolder()),
                                 FinalFolderPath(KnownFolder(CSIDL_LOCAL_APPDATA))};
  const Handle in(CreateFileW(W(from), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!in.valid() || !StartsWithFolder(FinalPath(in.get()), folders.temp)) return CopyResult::kFailed;
  const size_t separator = to.find_last_of(u"\\/");
  if (separator == std::u16string::npos) return CopyResult::kFailed;
  // "C:" alone would name the drive's current folder, not its root.
  std::u16string parent = to.substr(0, separator);
  if (parent.ends_with(u':')) parent.push_back(u'\\');
  const std::u16string folder = FinalFolderPath(parent);
  if (folder.empty()) return CopyResult::kFailed;
  if (!IsExportPlace(folder + u"\\" + to.substr(separator + 1), folders)) return CopyResult::kRefused;
  const Handle out(CreateFileW(W(to), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!out.valid()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CopyResult::kRefused
                                                                       : CopyResult::kFailed;
  }
  if (!IsExportPlace(FinalPath(out.get()), folders)) {
    DeleteOpened(out.get());
    return CopyResult::kRefused;
  }
  if (!CopyOpenFile(in.get(), out.get())) {
    DeleteOpened(out.get());
    return CopyResult::kFailed;
  }
  return CopyResult::kDone;
}

}  // namespace

std::u16string AppDataFolder() {
  return KnownFolder(CSIDL_APPDATA);
}

std::u16string TempFolder() {
  const std::u16string local = KnownFolder(CSIDL_LOCAL_APPDATA);
  return local.empty() ? local : local + u"\\Temp";
}

bool ReadSmallFile(const std::u16string& path, size_t maxBytes, std::string& bytes) {
  HANDLE file = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
            static_cast<unsigned long long>(size.QuadPart) <= maxBytes;
  std::string content;
  if (ok) {
    content.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr) &&
         read == content.size();
  }
  CloseHandle(file);
  if (ok) bytes = std::move(content);
  return ok;
}

bool WriteFileReplacing(const std::u16string& path, const std::string& bytes) {
  const size_t slash = path.rfind(u'\\');
  if (slash != std::u16string::npos) CreateDirectoryW(W(path.substr(0, slash)), nullptr);
  const std::u16string temporary = path + u".tmp";
  HANDLE file =
      CreateFileW(W(temporary), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  if (!bytes.empty()) {
    DWORD written = 0;
    ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
  }
  ok = ok && FlushFileBuffers(file);
  CloseHandle(file);
  if (!ok || !MoveFileExW(W(temporary), W(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    DeleteFileW(W(temporary));
    return false;
  }
  return true;
}

bool PathExists(const std::u16string& path) {
  return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES;
}

bool DeleteFileIfPresent(const std::u16string& path) {
  return DeleteFileW(W(path)) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

CopyResult CopyWithTemp(const std::u16string& from, const std::u16string& to, TempEnd inside) {
  if (inside == TempEnd::kSource) return ExportNew(from, to);
  return CopyFileW(W(from), W(to), FALSE) ? CopyResult::kDone : CopyResult::kFailed;
}

void SetNormalAttributes(const std::u16string& path) {
  SetFileAttributesW(W(path), FILE_ATTRIBUTE_NORMAL);
}

ShellOpenResult ShellOpen(const std::u16string& target) {
  const HRESULT coInit = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  AllowSetForegroundWindow(ASFW_ANY);
  const int rc = platform::ShellOpen(target, platform::ShellOpenWait::kNot);
  if (SUCCEEDED(coInit)) CoUninitialize();
  return {rc, static_cast<long>(coInit)};
}

}  // namespace broker::sys
