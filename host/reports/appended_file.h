// A file another writer appends to, read at an offset in one system call a
// read: read back after every file of a run, a stream's seek and the read
// that finds its end would cost more than the row itself.
#ifndef HOST_REPORTS_APPENDED_FILE_H_
#define HOST_REPORTS_APPENDED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace reports {

class AppendedFile {
 public:
  // Opens `path` for reading, the writer free to go on writing it.
  explicit AppendedFile(const std::filesystem::path& path);
  ~AppendedFile();
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;

  bool isOpen() const;
  // Up to `size` bytes from `offset`; answers how many, 0 at the end, -1
  // when the file cannot be read.
  std::ptrdiff_t ReadAt(int64_t offset, char* buffer, size_t size);

 private:
  intptr_t handle_;
};

}  // namespace reports

#endif  // HOST_REPORTS_APPENDED_FILE_H_
