#include <windows.h>

#include <algorithm>
#include <limits>

#include "host/qpdf/block_file.h"

namespace host {
namespace {

// Host paths are UTF-8; Win32 takes UTF-16. Bad UTF-8 names no file.
bool Widen(const std::string& utf8, std::wstring* wide) {
  if (utf8.empty() || utf8.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide->resize(static_cast<size_t>(length));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide->data(), length) ==
         length;
}

FileOpenError Classify(DWORD code, const std::wstring& path) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return FileOpenError::kNotFound;
    case ERROR_ACCESS_DENIED: {
      // Opening a folder as a file is refused as access denied.
      const DWORD attributes = GetFileAttributesW(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileOpenError::kIsDirectory;
      }
      return FileOpenError::kOther;
    }
    default:
      return FileOpenError::kOther;
  }
}

// Which file the handle is (volume and file index), its size and last write.
bool StampOfHandle(HANDLE file, FileStamp* stamp) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return false;
  stamp->volume = info.dwVolumeSerialNumber;
  stamp->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp->size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  stamp->modified = static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                         info.ftLastWriteTime.dwLowDateTime);
  return true;
}

std::string DescribeError(DWORD code) {
  return "Win32 error " + std::to_string(code);
}

}  // namespace

std::unique_ptr<BlockFile> BlockFile::Open(const std::string& path, FileOpenError* error) {
  std::wstring wide;
  if (!Widen(path, &wide)) {
    *error = FileOpenError::kNotFound;
    return nullptr;
  }
  // Others may keep reading, writing or renaming the file, as with an open
  // descriptor on POSIX.
  const HANDLE file =
      CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = Classify(GetLastError(), wide);
    return nullptr;
  }
  LARGE_INTEGER size{};
  FileStamp stamp;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    *error = FileOpenError::kNotRegular;
    CloseHandle(file);
    return nullptr;
  }
  // A file system that cannot tell which file it is still gives its size;
  // such a stamp never matches a later one's identity by chance.
  if (!StampOfHandle(file, &stamp)) stamp = {~uint64_t{0}, ~uint64_t{0}, size.QuadPart, 0};
  stamp.size = size.QuadPart;
  *error = FileOpenError::kNone;
  return std::unique_ptr<BlockFile>(new BlockFile(reinterpret_cast<intptr_t>(file), stamp));
}

std::optional<FileStamp> BlockFile::StampOf(const std::string& path) {
  std::wstring wide;
  if (!Widen(path, &wide)) return std::nullopt;
  const HANDLE file =
      CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  FileStamp stamp;
  const bool known = StampOfHandle(file, &stamp);
  CloseHandle(file);
  if (!known) return std::nullopt;
  return stamp;
}

BlockFile::~BlockFile() {
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

int64_t BlockFile::ReadAt(char* out, size_t length, int64_t offset, std::string* error) {
  // One ReadFile moves at most 4 GiB - 1; the caller loops for the rest.
  const DWORD want = static_cast<DWORD>(std::min<size_t>(length, std::numeric_limits<DWORD>::max()));
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD done = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out, want, &done, &at)) {
    const DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF) return 0;
    *error = DescribeError(code);
    return -1;
  }
  return done;
}

}  // namespace host
