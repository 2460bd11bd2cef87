#include "bench/pdf_tree.h"

#include <algorithm>
#include <string>

namespace bench {

namespace fs = std::filesystem;

std::vector<fs::path> PdfsUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (entry.is_regular_file() && extension == ".pdf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void BuildTree(const fs::path& root, const std::vector<fs::path>& pool, int count) {
  for (int i = 0; i < count; ++i) {
    const int leaf = i % 1000;
    const fs::path folder = root / ("t" + std::to_string(leaf / 100)) /
                            ("s" + std::to_string(leaf / 10 % 10)) / ("l" + std::to_string(leaf % 10));
    if (i < 1000) fs::create_directories(folder);
    fs::create_hard_link(pool[static_cast<size_t>(i) % pool.size()],
                         folder / ("f" + std::to_string(i) + ".pdf"));
  }
}

}  // namespace bench
