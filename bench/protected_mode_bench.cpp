// The same folder run of the installed `verilune` with and without
// --protected-mode, alternating, in one run: what confining the host and
// going through the broker costs.
//
//   protected_mode_bench [--files N] [--rounds R]
//
// The folder holds N copies of the bundled samples (default 2,000); each
// round runs both modes once, the order alternating. Prints every run's
// files per second, the best of each mode and the confined one's share of
// the unconfined one. Exits 1 when a run fails or the two reports differ.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/captured_run.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `count` files in `folder`, copies of the samples in turn.
bool FillFolder(const fs::path& samples, const fs::path& folder, int count) {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::recursive_directory_iterator(samples)) {
    if (entry.is_regular_file() && entry.path().extension() == ".pdf") sources.push_back(entry.path());
  }
  if (sources.empty()) return false;
  std::sort(sources.begin(), sources.end());
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%05d.pdf", i);
    fs::copy_file(sources[i % sources.size()], folder / name, fs::copy_options::overwrite_existing);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int files = 2000;
  int rounds = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--files") == 0) files = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  const fs::path install = (testing_support::ExecutableDir() / ".." / "e2e-install").lexically_normal();
  const fs::path program = install / "bin" / "verilune";
  std::string pattern = (fs::temp_directory_path() / "protected-mode-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path work = pattern;
  // A private temporary folder, registry store and home for the runs.
  testing_support::SetEnv("TMPDIR", work.string());
  testing_support::SetEnv("VANTREL_REGISTRY_DIR", (work / "registry").string());
  testing_support::SetEnv("HOME", (work / "home").string());
  fs::create_directories(work / "home");
  fs::create_directories(work / "reports");
  const fs::path folder = work / "pdfs";
  if (!FillFolder(install / "share" / "verilune" / "samples", folder, files)) {
    std::fprintf(stderr, "no samples under %s\n", install.c_str());
    return 1;
  }
  std::printf("%d files, %d rounds, %s\n", files, rounds, program.c_str());

  double best[2] = {0, 0};
  std::string reports[2];
  bool ok = true;
  for (int round = 0; round < rounds && ok; ++round) {
    for (int turn = 0; turn < 2 && ok; ++turn) {
      const int confined = (round + turn) % 2;
      const fs::path csv = work / "reports" / (confined ? "confined.csv" : "plain.csv");
      std::vector<std::string> args = {"--folder", folder.string(), "--csv", csv.string()};
      if (confined) args.insert(args.begin(), "--protected-mode");
      const auto start = std::chrono::steady_clock::now();
      const testing_support::CapturedRun run = testing_support::RunCaptured(program, args, work);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double rate = files / seconds;
      std::printf("round %d %-10s %8.1f files/s  (%.2f s, exit %d)\n", round + 1,
                  confined ? "confined" : "unconfined", rate, seconds, run.exitCode);
      // The samples include two that never open, so a run ends in status 1.
      if (run.exitCode != 0 && run.exitCode != 1) {
        std::fprintf(stderr, "%s", run.err.c_str());
        ok = false;
      }
      best[confined] = std::max(best[confined], rate);
      reports[confined] = ReadFile(csv);
    }
  }
  if (ok && reports[0] != reports[1]) {
    std::fprintf(stderr, "the confined report differs from the unconfined one\n");
    ok = false;
  }
  if (ok) {
    std::printf("best unconfined %.1f files/s, best confined %.1f files/s: %.1f%%\n", best[0], best[1],
                100.0 * best[1] / best[0]);
  }
  fs::remove_all(work);
  return ok ? 0 : 1;
}
