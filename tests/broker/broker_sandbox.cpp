#include <filesystem>
#include <fstream>

#include "tests/broker/broker_sandbox.h"

namespace testing_support {

std::filesystem::path FsPath(std::u16string_view path) {
  return std::filesystem::path(std::u16string(path));
}

bool WriteWholeFile(std::u16string_view path, std::string_view bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

bool ReadWholeFile(std::u16string_view path, std::string& bytes) {
  std::ifstream in(FsPath(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool FileExists(std::u16string_view path) {
  std::error_code ignored;
  return std::filesystem::exists(FsPath(path), ignored);
}

bool MakeFolder(std::u16string_view path) {
  std::error_code ignored;
  return std::filesystem::create_directories(FsPath(path), ignored) ||
         std::filesystem::is_directory(FsPath(path), ignored);
}

}  // namespace testing_support
