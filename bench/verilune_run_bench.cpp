// The installed `verilune` as a whole process, a recursive folder run into a
// CSV report, beside doccheck_bench's tables loop (open and the three checks
// through the host's tables, one thread) over the same files, in the same run.
//
//   verilune_run_bench [--files N[,N...]] [--verilune PROGRAM] [--work FOLDER]
//                      [--with-password] [--files-from]
//
// For each size (default 10,000 and 30,000) it builds a tree of nested folders
// whose PDFs are hard links to a small pool: 200 generated fixtures and the
// bundled samples (a damaged one among them; the password one only with
// --with-password, since one such file costs as much as hundreds of others). It prints, per
// size, files per second and peak RSS of both, their ratio, and at the end
// how far the peak RSS moved between the smallest and the largest size.
// PROGRAM defaults to the build's installed tree (e2e-install/bin/verilune).
// With --files-from it also runs `verilune --files-from LIST` over the same
// files listed in the folder run's order, checks that its CSV report is the
// folder run's byte for byte, and prints it beside the folder run.
#include <unistd.h>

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
using bench::BuildTree;
using bench::Measure;
using bench::PdfsUnder;

// The tables loop over every PDF under `dir`, in a process of its own;
// prints its checksum and the loop's own seconds, listing left out.
int TablesLoop(const fs::path& dir) {
  std::vector<std::string> files;
  for (const fs::path& file : PdfsUnder(dir)) files.push_back(file.string());
  const auto start = std::chrono::steady_clock::now();
  const size_t identified = bench::CheckThroughTables(files);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%zu %.6f\n", identified, elapsed.count());
  return 0;
}

std::string SummaryLine(const std::string& out, const std::string& label) {
  const size_t at = out.find(label);
  if (at == std::string::npos) return "?";
  return out.substr(at + label.size(), out.find('\n', at) - at - label.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {10000, 30000};
  const fs::path self = fs::read_symlink("/proc/self/exe");
  fs::path program = (self.parent_path() / ".." / "e2e-install" / "bin" / "verilune").lexically_normal();
  fs::path work;
  bool withPassword = false;
  bool filesFrom = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--with-password") {
      withPassword = true;
      continue;
    }
    if (std::string(argv[i]) == "--files-from") {
      filesFrom = true;
      continue;
    }
    if (i + 1 == argc) break;
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--tables-loop") return TablesLoop(value);
    if (option == "--files") {
      sizes.clear();
      std::stringstream list(value);
      for (std::string n; std::getline(list, n, ',');) sizes.push_back(std::atoi(n.c_str()));
    } else if (option == "--verilune") {
      program = fs::absolute(value);
    } else if (option == "--work") {
      work = fs::absolute(value);
    }
    ++i;
  }
  if (!fs::exists(program)) {
    std::fprintf(stderr, "no installed verilune at %s (build the native preset, or give --verilune)\n",
                 program.c_str());
    return 1;
  }
  const bool temporary = work.empty();
  if (temporary) work = fs::temp_directory_path() / ("verilune_run_bench_" + std::to_string(getpid()));
  fs::create_directories(work);
  // The settings the runs save, and their temporary folder, stay in here.
  setenv("VANTREL_REGISTRY_DIR", (work / "registry").c_str(), 1);
  setenv("TMPDIR", work.c_str(), 1);

  const fs::path poolDir = work / "pool";
  constexpr int kGenerated = 200;
  bench::GeneratePdfs(poolDir / "generated", kGenerated);
  const fs::path samples = program.parent_path() / ".." / "share" / "verilune" / "samples";
  for (const fs::path& sample : PdfsUnder(samples)) {
    // Its AES-256 key derivation costs as much as a few hundred small files.
    if (sample.filename() == "password.pdf" && !withPassword) continue;
    fs::copy_file(sample, poolDir / (sample.stem().string() + ".pdf"), fs::copy_options::overwrite_existing);
  }
  const std::vector<fs::path> pool = PdfsUnder(poolDir);
  std::printf("pool: %zu PDFs (%d generated, %zu samples); program %s; load %s\n", pool.size(), kGenerated,
              pool.size() - kGenerated, program.c_str(), [] {
                static char load[64] = "?";
                if (FILE* f = std::fopen("/proc/loadavg", "r")) {
                  if (std::fgets(load, sizeof load, f) == nullptr) std::strcpy(load, "?");
                  std::fclose(f);
                  load[std::strcspn(load, "\n")] = '\0';
                }
                return load;
              }());
  std::printf("%8s  %-8s %8s %9s %8s %11s %9s  %s\n", "files", "run", "wall s", "files/s", "CPU s",
              "files/CPU-s", "peak KiB", "notes");

  int status = 0;
  long firstPeak = 0;
  long lastPeak = 0;
  for (const int size : sizes) {
    const fs::path tree = work / ("tree" + std::to_string(size));
    BuildTree(tree, pool, size);
    const Measure loop = bench::RunTimed({self.string(), "--tables-loop", tree.string()}, work / "loop.out");
    const fs::path csv = work / ("report" + std::to_string(size) + ".csv");
    const Measure run =
        bench::RunTimed({program.string(), "--folder", tree.string(), "--recursive", "--csv", csv.string()},
                        work / "run.out");
    const std::string processed = SummaryLine(run.out, "Files processed: ");
    // Exit 1 is the damaged and password samples, which do not open.
    if (loop.status != 0 || (run.status != 0 && run.status != 1) || processed != std::to_string(size)) {
      std::fprintf(stderr, "size %d: loop status %d, verilune status %d, processed %s\n%s", size, loop.status,
                   run.status, processed.c_str(), run.out.c_str());
      status = 1;
    }
    size_t checksum = 0;
    double loopSeconds = 0;
    std::sscanf(loop.out.c_str(), "%zu %lf", &checksum, &loopSeconds);
    // The loop's row times the loop alone; its CPU and memory are its process's.
    std::printf("%8d  %-8s %8.2f %9.0f %8.2f %11.0f %9ld  checksum %zu, whole process %.2f s\n", size,
                "tables", loopSeconds, size / loopSeconds, loop.cpuSeconds, size / loop.cpuSeconds,
                loop.peakKiB, checksum, loop.seconds);
    std::printf("%8d  %-8s %8.2f %9.0f %8.2f %11.0f %9ld  %.2fx the loop (CPU %.2fx); failed to open %s\n",
                size, "verilune", run.seconds, size / run.seconds, run.cpuSeconds, size / run.cpuSeconds,
                run.peakKiB, loopSeconds / run.seconds, loop.cpuSeconds / run.cpuSeconds,
                SummaryLine(run.out, "Failed to open: ").c_str());
    std::fflush(stdout);
    if (filesFrom) {
      // The walk the plug-in makes, so the list's order is the folder run's.
      const fs::path list = work / ("list" + std::to_string(size) + ".txt");
      {
        std::ofstream out(list, std::ios::binary);
        folderscan::ForEachPdfFile(tree, true, folderscan::FolderLinks::kWalkInto,
                                   [&out](const fs::path& file) { out << file.string() << '\n'; });
      }
      const fs::path listCsv = work / ("list" + std::to_string(size) + ".csv");
      const Measure listed = bench::RunTimed(
          {program.string(), "--files-from", list.string(), "--csv", listCsv.string()}, work / "list.out");
      std::ifstream a(csv, std::ios::binary);
      std::ifstream b(listCsv, std::ios::binary);
      const bool same = std::string(std::istreambuf_iterator<char>(a), {}) ==
                        std::string(std::istreambuf_iterator<char>(b), {});
      if ((listed.status != 0 && listed.status != 1) || !same) {
        std::fprintf(stderr, "size %d: --files-from status %d, its CSV %s the folder run's\n", size,
                     listed.status, same ? "is" : "differs from");
        status = 1;
      }
      std::printf("%8d  %-8s %8.2f %9.0f %8.2f %11.0f %9ld  %.3fx the folder run's wall time (CPU %.3fx)\n",
                  size, "list", listed.seconds, size / listed.seconds, listed.cpuSeconds,
                  size / listed.cpuSeconds, listed.peakKiB, listed.seconds / run.seconds,
                  listed.cpuSeconds / run.cpuSeconds);
      std::fflush(stdout);
      fs::remove(list);
      fs::remove(listCsv);
    }
    if (firstPeak == 0) firstPeak = run.peakKiB;
    lastPeak = run.peakKiB;
    fs::remove_all(tree);
    fs::remove(csv);
  }
  if (sizes.size() > 1 && firstPeak > 0) {
    std::printf("verilune peak RSS from %d to %d files: %+.1f%%\n", sizes.front(), sizes.back(),
                100.0 * static_cast<double>(lastPeak - firstPeak) / static_cast<double>(firstPeak));
  }
  if (temporary) fs::remove_all(work);
  return status;
}
