// A set of damaged and hostile PDF files, derived from the fixture PDFs at
// test time: what truncated downloads, broken writers and crafted files look
// like to the host's PDF model.
#ifndef TESTS_SUPPORT_DAMAGED_PDFS_H_
#define TESTS_SUPPORT_DAMAGED_PDFS_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

struct DamagedSetOptions {
  // Adds a sparse file of this many bytes, almost all of it a hole, whose
  // cross-reference table sits at the end; 0 leaves it out.
  uint64_t paddedFileSize = 0;
  int byteFlipFiles = 20;
  int nestingDepth = 5000;
};

// Writes the set into `dir`; the paths written, sorted.
std::vector<std::filesystem::path> WriteDamagedSet(const std::filesystem::path& dir,
                                                   const DamagedSetOptions& options);

}  // namespace fixtures

#endif  // TESTS_SUPPORT_DAMAGED_PDFS_H_
