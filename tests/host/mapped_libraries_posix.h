// What a program under test mapped, read from within it by the maps probe
// preloaded into it.
#ifndef TESTS_HOST_MAPPED_LIBRARIES_POSIX_H_
#define TESTS_HOST_MAPPED_LIBRARIES_POSIX_H_

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace e2e {

// While it lives, every program this process starts maps the probe, which
// writes its map to `mapsFile` when it ends: a test starts the one program
// it looks into in its scope.
class MapsProbe {
 public:
  explicit MapsProbe(const std::filesystem::path& mapsFile);
  ~MapsProbe();
  MapsProbe(const MapsProbe&) = delete;
  MapsProbe& operator=(const MapsProbe&) = delete;

 private:
  std::optional<std::string> sanitizerOptions_;
};

// The names of the files in the map `mapsFile` holds (none when no program
// wrote it).
std::set<std::string> MappedFiles(const std::filesystem::path& mapsFile);

// Whether any of `files` is one of Qt's libraries.
bool HoldsQt(const std::set<std::string>& files);

}  // namespace e2e

#endif  // TESTS_HOST_MAPPED_LIBRARIES_POSIX_H_
