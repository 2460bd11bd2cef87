#include "tests/host/jobs_tree.h"

#include <regex>

#include "tests/host/installed_verilune.h"
#include "tests/support/damaged_pdfs.h"

namespace e2e {

void WriteJobsTree(const fs::path& root) {
  const auto recursive = fs::copy_options::recursive;
  fs::create_directories(root / "b" / "deeper");
  fs::copy(InstalledSamples(), root / "a", recursive);
  fs::copy(InstalledSamples(), root / "b" / "deeper", recursive);
  fixtures::WriteDamagedSet(root / "c", {});
}

std::string StableJson(const std::string& json) {
  const std::string started =
      std::regex_replace(json, std::regex("\"started\":\"[^\"]*\""), "\"started\":\"\"");
  return std::regex_replace(started, std::regex("\"duration_seconds\":[0-9.eE+-]*"),
                            "\"duration_seconds\":0");
}

}  // namespace e2e
