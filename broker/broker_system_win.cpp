#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "broker/broker_system.h"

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

bool CopyWithTemp(const std::u16string& from, const std::u16string& to, TempEnd) {
  return CopyFileW(W(from), W(to), FALSE) != FALSE;
}

void SetNormalAttributes(const std::u16string& path) {
  SetFileAttributesW(W(path), FILE_ATTRIBUTE_NORMAL);
}

ShellOpenResult ShellOpen(const std::u16string& target) {
  const HRESULT coInit = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  AllowSetForegroundWindow(ASFW_ANY);
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", W(target), nullptr, nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(coInit)) CoUninitialize();
  return {static_cast<int>(reinterpret_cast<INT_PTR>(result)), static_cast<long>(coInit)};
}

}  // namespace broker::sys
