// A file opened for reading at offsets: the operating-system half of the
// block input source (pread on POSIX, ReadFile at an offset on Windows).
#ifndef HOST_QPDF_BLOCK_FILE_H_
#define HOST_QPDF_BLOCK_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace host {

// What tells whether a file is still the one read before: which file it is,
// how long, and when it was last written.
struct FileStamp {
  uint64_t volume = 0;
  uint64_t index = 0;
  int64_t size = 0;
  int64_t modified = 0;  // in the system's own units
  bool operator==(const FileStamp&) const = default;
};

enum class FileOpenError {
  kNone,
  kNotFound,
  kIsDirectory,
  kNotRegular,  // a device, pipe or other non-file
  kOther,
};

class BlockFile {
 public:
  // Opens `path` (UTF-8) for reading; null with `error` set when it cannot.
  static std::unique_ptr<BlockFile> Open(const std::string& path, FileOpenError* error);

  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  int64_t size() const { return size_; }
  // The file as it was when opened.
  const FileStamp& stamp() const { return stamp_; }

  // The file `path` names now, links followed; none when it cannot be read.
  static std::optional<FileStamp> StampOf(const std::string& path);

  // Reads up to `length` bytes at `offset` into `out`: the count read, 0 at
  // the end of the file, or -1 with `error` describing the failure.
  int64_t ReadAt(char* out, size_t length, int64_t offset, std::string* error);

 private:
  BlockFile(intptr_t handle, const FileStamp& stamp) : handle_(handle), size_(stamp.size), stamp_(stamp) {}

  intptr_t handle_;  // a file descriptor or a HANDLE
  int64_t size_;
  FileStamp stamp_;
};

}  // namespace host

#endif  // HOST_QPDF_BLOCK_FILE_H_
