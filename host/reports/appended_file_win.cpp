/*
 * Reads a file another writer appends to through a Windows handle, each read placed by an
 * OVERLAPPED offset.
 */
#include <windows.h>

#include "host/reports/appended_file.h"

namespace reports {

// Sharing write and delete lets the writer keep appending, and others rename or remove the file,
// while it is open.
AppendedFile::AppendedFile(const std::filesystem::path& path)
    : handle_(reinterpret_cast<intptr_t>(
          CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {}

AppendedFile::~AppendedFile() {
  if (isOpen()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool AppendedFile::isOpen() const {
  return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
}

std::ptrdiff_t AppendedFile::ReadAt(int64_t offset, char* buffer, size_t size) {
  OVERLAPPED at{};
  // The offset splits into 32-bit halves: 0x100000010 gives Offset 0x10, OffsetHigh 1.
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  // A larger request is cut to MAXDWORD, returning a short count.
  const DWORD asked = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  if (ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, asked, &got, &at)) return got;
  // A read at or past the end fails with ERROR_HANDLE_EOF, answered as 0.
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

}  // namespace reports
