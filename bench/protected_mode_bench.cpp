// The same folder run of the installed `verilune` with and without
// --protected-mode, alternating, in one run: what confining the host and
// going through the broker costs.
//
//   protected_mode_bench [--files N] [--rounds R]
//
// Two folders of N files each (default 2,000): copies of the bundled
// samples that open, and of all the samples (two never open; confined, each
// such file is tried again from a temporary copy through the broker, as the
// sandbox fallback does). Each round runs both modes once, the order
// alternating. Prints every run's files per second, the best of each mode
// and the confined one's share of the unconfined one. Exits 1 when a run
// fails or the two reports of a folder differ.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/captured_run.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/file_contents.h"

namespace {

namespace fs = std::filesystem;

// Every PDF under `samples`, sorted.
std::vector<fs::path> SamplePdfs(const fs::path& samples) {
  std::vector<fs::path> pdfs;
  for (const auto& entry : fs::recursive_directory_iterator(samples)) {
    if (entry.is_regular_file() && entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
  }
  std::sort(pdfs.begin(), pdfs.end());
  return pdfs;
}

// Those of `pdfs` that an unconfined run reports on (a row in its report).
std::vector<fs::path> Opening(const fs::path& program, const std::vector<fs::path>& pdfs,
                              const fs::path& work) {
  std::vector<fs::path> opening;
  const fs::path csv = work / "reports" / "probe.csv";
  for (const fs::path& pdf : pdfs) {
    testing_support::RunCaptured(program, {"--file", pdf.string(), "--csv", csv.string()}, work);
    if (testing_support::ReadFile(csv).find(pdf.string() + ",") != std::string::npos) opening.push_back(pdf);
  }
  return opening;
}

// Both modes over a folder of `files` copies of `sources` in turn, `rounds`
// times; false when a run fails or the reports differ.
bool Compare(const char* title, const fs::path& program, const std::vector<fs::path>& sources, int files,
             int rounds, const fs::path& work) {
  const fs::path folder = work / title;
  fs::create_directories(folder);
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%05d.pdf", i);
    fs::copy_file(sources[i % sources.size()], folder / name, fs::copy_options::overwrite_existing);
  }
  std::printf("%s: %d files from %zu samples, %d rounds\n", title, files, sources.size(), rounds);
  double best[2] = {0, 0};
  std::string reports[2];
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const int confined = (round + turn) % 2;
      const fs::path csv = work / "reports" / (confined ? "confined.csv" : "plain.csv");
      std::vector<std::string> args = {"--folder", folder.string(), "--csv", csv.string()};
      if (confined) args.insert(args.begin(), "--protected-mode");
      const auto start = std::chrono::steady_clock::now();
      const testing_support::CapturedRun run = testing_support::RunCaptured(program, args, work);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double rate = files / seconds;
      std::printf("  round %d %-10s %8.1f files/s  (%.2f s, exit %d)\n", round + 1,
                  confined ? "confined" : "unconfined", rate, seconds, run.exitCode);
      // Samples that never open end a run in status 1.
      if (run.exitCode != 0 && run.exitCode != 1) {
        std::fprintf(stderr, "%s", run.err.c_str());
        return false;
      }
      best[confined] = std::max(best[confined], rate);
      reports[confined] = testing_support::ReadFile(csv);
    }
  }
  if (reports[0] != reports[1]) {
    std::fprintf(stderr, "%s: the confined report differs from the unconfined one\n", title);
    return false;
  }
  std::printf("  best unconfined %.1f files/s, best confined %.1f files/s: %.1f%%\n", best[0], best[1],
              100.0 * best[1] / best[0]);
  fs::remove_all(folder);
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
  const std::vector<fs::path> samples = SamplePdfs(install / "share" / "verilune" / "samples");
  const std::vector<fs::path> opening = Opening(program, samples, work);
  if (opening.empty()) {
    std::fprintf(stderr, "no sample under %s opens\n", install.c_str());
    return 1;
  }
  std::printf("%s\n", program.c_str());
  // Files that do not open cost more confined: each is tried again from a
  // temporary copy the broker makes, so they are timed apart.
  bool ok = Compare("opening", program, opening, files, rounds, work);
  ok = ok && Compare("all-samples", program, samples, files, rounds, work);
  fs::remove_all(work);
  return ok ? 0 : 1;
}
