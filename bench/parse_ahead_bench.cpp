// The installed `verilune` with and without parsing ahead: a recursive folder
// run into a CSV report at each --jobs given, beside the tables loop (open and
// the three checks through the host's tables, one thread) and the floor any
// run stands on, every file read whole once, one thread, in the walk's order.
//
//   parse_ahead_bench [--files N[,N...]] [--jobs J[,J...]] [--repeat R] [--cold]
//                     [--verilune PROGRAM] [--work FOLDER]
//
// Sizes default to 30,000 and 100,000 files, jobs to 1 and 2, and each run is
// repeated R times (default 3); the median wall time is shown. The tree is
// the corpus-like one of verilune_run_bench (200 generated fixtures and the
// bundled samples but the password one). With --cold each file is a copy of
// its own rather than a hard link, and the page cache is dropped before every
// timed run (root only: without it the bench says so and stops). Each run's
// CSV report must be the first --jobs value's byte for byte.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/doccheck_tables.h"
#include "bench/pdf_tree.h"
#include "bench/timed_run.h"
#include "plugin/folderscan/folder_walk.h"

namespace {

namespace fs = std::filesystem;
using bench::Measure;
using bench::PdfsUnder;

std::vector<int> Numbers(const std::string& list) {
  std::vector<int> numbers;
  std::stringstream in(list);
  for (std::string n; std::getline(in, n, ',');) numbers.push_back(std::atoi(n.c_str()));
  return numbers;
}

std::vector<std::string> WalkOrder(const fs::path& dir) {
  std::vector<std::string> files;
  folderscan::ForEachPdfFile(dir, true, folderscan::FolderLinks::kWalkInto,
                             [&files](const fs::path& file) { files.push_back(file.string()); });
  return files;
}

// Prints the loop's checksum and its own seconds, the listing left out.
int TablesLoop(const fs::path& dir) {
  const std::vector<std::string> files = WalkOrder(dir);
  const auto start = std::chrono::steady_clock::now();
  const size_t identified = bench::CheckThroughTables(files);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%zu %.6f\n", identified, elapsed.count());
  return 0;
}

// Every file read whole once; prints the bytes and the reading's seconds.
int ReadFloor(const fs::path& dir) {
  const std::vector<std::string> files = WalkOrder(dir);
  std::vector<char> buffer(1 << 20);
  uint64_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& file : files) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) continue;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) bytes += n;
    std::fclose(f);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%llu %.6f\n", static_cast<unsigned long long>(bytes), elapsed.count());
  return 0;
}

bool DropPageCache() {
  sync();
  std::ofstream drop("/proc/sys/vm/drop_caches");
  drop << "3\n";
  drop.flush();
  return drop.good();
}

void BuildCopies(const fs::path& root, const std::vector<fs::path>& pool, int count) {
  for (int i = 0; i < count; ++i) {
    const int leaf = i % 1000;
    const fs::path folder = root / ("t" + std::to_string(leaf / 100)) /
                            ("s" + std::to_string(leaf / 10 % 10)) / ("l" + std::to_string(leaf % 10));
    if (i < 1000) fs::create_directories(folder);
    fs::copy_file(pool[static_cast<size_t>(i) % pool.size()], folder / ("f" + std::to_string(i) + ".pdf"));
  }
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Load() {
  char load[64] = "?";
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fgets(load, sizeof load, f) == nullptr) std::strcpy(load, "?");
    std::fclose(f);
    load[std::strcspn(load, "\n")] = '\0';
  }
  return load;
}

Measure Median(std::vector<Measure> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {30000, 100000};
  std::vector<int> jobs = {1, 2};
  int repeat = 3;
  bool cold = false;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  fs::path program = (self.parent_path() / ".." / "e2e-install" / "bin" / "verilune").lexically_normal();
  fs::path work;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--cold") {
      cold = true;
      continue;
    }
    if (i + 1 == argc) break;
    const std::string value = argv[++i];
    if (option == "--tables-loop") return TablesLoop(value);
    if (option == "--read-floor") return ReadFloor(value);
    if (option == "--files") sizes = Numbers(value);
    if (option == "--jobs") jobs = Numbers(value);
    if (option == "--repeat") repeat = std::max(1, std::atoi(value.c_str()));
    if (option == "--verilune") program = fs::absolute(value);
    if (option == "--work") work = fs::absolute(value);
  }
  if (!fs::exists(program)) {
    std::fprintf(stderr, "no installed verilune at %s (build the native preset, or give --verilune)\n",
                 program.c_str());
    return 1;
  }
  if (cold && !DropPageCache()) {
    std::fprintf(stderr, "--cold: the page cache cannot be dropped here (needs root and /proc/sys/vm)\n");
    return 1;
  }
  const bool temporary = work.empty();
  if (temporary) work = fs::temp_directory_path() / ("parse_ahead_bench_" + std::to_string(getpid()));
  fs::create_directories(work);
  setenv("VANTREL_REGISTRY_DIR", (work / "registry").c_str(), 1);
  setenv("TMPDIR", work.c_str(), 1);

  const fs::path poolDir = work / "pool";
  bench::GeneratePdfs(poolDir / "generated", 200);
  const fs::path samples = program.parent_path() / ".." / "share" / "verilune" / "samples";
  for (const fs::path& sample : PdfsUnder(samples)) {
    if (sample.filename() == "password.pdf") continue;
    fs::copy_file(sample, poolDir / (sample.stem().string() + ".pdf"), fs::copy_options::overwrite_existing);
  }
  const std::vector<fs::path> pool = PdfsUnder(poolDir);
  std::printf("pool: %zu PDFs; %s page cache; %d run(s) each, median shown; program %s; load %s\n",
              pool.size(), cold ? "cold" : "warm", repeat, program.c_str(), Load().c_str());
  std::printf("%8s  %-9s %8s %9s %8s %9s  %s\n", "files", "run", "wall s", "files/s", "CPU s", "peak KiB",
              "notes");

  auto timed = [&](const std::vector<std::string>& args, const fs::path& out) {
    std::vector<Measure> runs;
    for (int r = 0; r < repeat; ++r) {
      if (cold) DropPageCache();
      runs.push_back(bench::RunTimed(args, out, bench::ErrorOutput::kDiscarded));
    }
    return Median(runs);
  };

  int status = 0;
  for (const int size : sizes) {
    const fs::path tree = work / ("tree" + std::to_string(size));
    if (cold) {
      BuildCopies(tree, pool, size);
    } else {
      bench::BuildTree(tree, pool, size);
    }
    // The loops' own seconds, from their output; the CPU and memory are their processes'.
    for (const char* mode : {"--read-floor", "--tables-loop"}) {
      const Measure m = timed({self.string(), mode, tree.string()}, work / "loop.out");
      double seconds = 0;
      unsigned long long value = 0;
      std::sscanf(m.out.c_str(), "%llu %lf", &value, &seconds);
      const bool floor = std::string(mode) == "--read-floor";
      std::printf("%8d  %-9s %8.2f %9.0f %8.2f %9ld  %s %llu; whole process %.2f s\n", size,
                  floor ? "read" : "tables", seconds, size / seconds, m.cpuSeconds, m.peakKiB,
                  floor ? "bytes" : "checksum", value, m.seconds);
      std::fflush(stdout);
    }
    std::string firstCsv;
    double firstSeconds = 0;
    for (const int j : jobs) {
      const fs::path csv = work / ("report" + std::to_string(j) + ".csv");
      const Measure run = timed({program.string(), "--folder", tree.string(), "--recursive", "--csv",
                                 csv.string(), "--jobs", std::to_string(j)},
                                work / "run.out");
      const std::string text = FileText(csv);
      if (firstCsv.empty()) {
        firstCsv = text;
        firstSeconds = run.seconds;
      }
      const bool same = text == firstCsv;
      // Exit 1 is the damaged sample, which does not open.
      if ((run.status != 0 && run.status != 1) || !same) {
        std::fprintf(stderr, "size %d, --jobs %d: status %d, CSV %s the first run's\n", size, j, run.status,
                     same ? "is" : "differs from");
        status = 1;
      }
      const std::string label = "jobs " + std::to_string(j);
      std::printf("%8d  %-9s %8.2f %9.0f %8.2f %9ld  %.2fx the first; CSV %s\n", size, label.c_str(),
                  run.seconds, size / run.seconds, run.cpuSeconds, run.peakKiB, firstSeconds / run.seconds,
                  same ? "identical" : "DIFFERS");
      std::fflush(stdout);
      fs::remove(csv);
    }
    fs::remove_all(tree);
  }
  std::printf("load at the end %s\n", Load().c_str());
  if (temporary) fs::remove_all(work);
  return status;
}
