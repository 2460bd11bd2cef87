#include "tests/host/mapped_libraries_posix.h"

#include <fstream>
#include <sstream>

#include "tests/support/environment.h"

namespace e2e {

MapsProbe::MapsProbe(const std::filesystem::path& mapsFile)
    : sanitizerOptions_(testing_support::GetEnv("ASAN_OPTIONS")) {
  std::filesystem::remove(mapsFile);
  testing_support::SetEnv("LD_PRELOAD", VERILUNE_MAPS_PROBE);
  testing_support::SetEnv("VERILUNE_TEST_MAPS_FILE", mapsFile.string());
  // A sanitized program refuses to start with a library loaded before its
  // runtime; the probe is not instrumented and may come first.
  testing_support::SetEnv("ASAN_OPTIONS", (sanitizerOptions_ ? *sanitizerOptions_ + ":" : std::string()) +
                                              "verify_asan_link_order=0");
}

MapsProbe::~MapsProbe() {
  testing_support::UnsetEnv("LD_PRELOAD");
  testing_support::UnsetEnv("VERILUNE_TEST_MAPS_FILE");
  if (sanitizerOptions_) {
    testing_support::SetEnv("ASAN_OPTIONS", *sanitizerOptions_);
  } else {
    testing_support::UnsetEnv("ASAN_OPTIONS");
  }
}

std::set<std::string> MappedFiles(const std::filesystem::path& mapsFile) {
  std::set<std::string> files;
  std::ifstream maps(mapsFile);
  // address perms offset device inode path
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string address, perms, offset, device, inode, path;
    fields >> address >> perms >> offset >> device >> inode;
    std::getline(fields >> std::ws, path);
    if (!path.empty() && path.front() == '/') files.insert(std::filesystem::path(path).filename().string());
  }
  return files;
}

bool HoldsQt(const std::set<std::string>& files) {
  for (const std::string& file : files) {
    if (file.rfind("libQt", 0) == 0) return true;
  }
  return false;
}

}  // namespace e2e
