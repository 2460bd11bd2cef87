// The installed `verilune` over a folder tree of 100,000 PDFs: the CSV-only
// run beside the same run also writing the JSON and HTML reports (files per
// second, CPU, peak RSS), and the time headless Chromium takes to load that
// page and draw its tables.
//
//   reports_run_bench [--files N] [--verilune PROGRAM] [--work FOLDER] [--keep]
//
// The tree is hard links to a small pool (200 generated PDFs and the bundled
// samples but the password one), ten by ten by ten folders. Chromium's own
// start is measured on an empty page and shown apart.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/doccheck_tables.h"
#include "bench/pdf_tree.h"
#include "bench/timed_run.h"

namespace {

namespace fs = std::filesystem;
using bench::BuildTree;
using bench::Measure;
using bench::PdfsUnder;

std::string After(const std::string& text, const std::string& label, char end) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return "?";
  const size_t begin = at + label.size();
  return text.substr(begin, text.find(end, begin) - begin);
}

// Headless Chromium on `page` with a fresh profile: the whole process's wall
// time, and the page's own time to its drawn tables.
Measure LoadInChromium(const fs::path& work, const fs::path& page, int n) {
  const fs::path profile = work / ("chromium-profile-" + std::to_string(n));
  return bench::RunTimed(
      {"/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
       "--disable-component-update", "--disable-sync", "--no-first-run",
       "--user-data-dir=" + profile.string(), "--dump-dom", "file://" + page.string()},
      work / "dom.out", bench::ErrorOutput::kDiscarded);
}

double Mib(uintmax_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  int files = 100000;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  fs::path program = (self.parent_path() / ".." / "e2e-install" / "bin" / "verilune").lexically_normal();
  fs::path work;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--keep") {
      keep = true;
      continue;
    }
    if (i + 1 == argc) break;
    const std::string value = argv[++i];
    if (option == "--files") files = std::atoi(value.c_str());
    if (option == "--verilune") program = fs::absolute(value);
    if (option == "--work") work = fs::absolute(value);
  }
  if (!fs::exists(program)) {
    std::fprintf(stderr, "no installed verilune at %s\n", program.c_str());
    return 1;
  }
  const bool temporary = work.empty();
  if (temporary) work = fs::temp_directory_path() / ("reports_run_bench_" + std::to_string(getpid()));
  fs::create_directories(work);
  setenv("VANTREL_REGISTRY_DIR", (work / "registry").c_str(), 1);
  setenv("TMPDIR", work.c_str(), 1);

  const fs::path poolDir = work / "pool";
  bench::GeneratePdfs(poolDir / "generated", 200);
  for (const fs::path& sample : PdfsUnder(program.parent_path() / ".." / "share" / "verilune" / "samples")) {
    if (sample.filename() == "password.pdf") continue;  // its key derivation would dominate
    fs::copy_file(sample, poolDir / (sample.stem().string() + ".pdf"), fs::copy_options::overwrite_existing);
  }
  const fs::path tree = work / "tree";
  BuildTree(tree, PdfsUnder(poolDir), files);
  std::printf("%d PDFs in 1,000 folders; program %s\n", files, program.c_str());
  std::printf("%-22s %8s %9s %8s %10s  %s\n", "run", "wall s", "files/s", "CPU s", "peak KiB", "reports");

  int status = 0;
  const fs::path csv = work / "r.csv", json = work / "r.json", html = work / "r.html";
  struct Variant {
    const char* name;
    std::vector<std::string> reports;
  };
  const Variant variants[] = {
      {"--csv", {"--csv", csv.string()}},
      {"--csv --json --html", {"--csv", csv.string(), "--json", json.string(), "--html", html.string()}},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Variant& v : variants) {
      std::vector<std::string> args = {program.string(), "--folder", tree.string(), "--recursive"};
      args.insert(args.end(), v.reports.begin(), v.reports.end());
      const Measure m = bench::RunTimed(args, work / "run.out", bench::ErrorOutput::kDiscarded);
      const std::string processed = After(m.out, "Files processed: ", '\n');
      if ((m.status != 0 && m.status != 1) || processed != std::to_string(files)) {
        std::fprintf(stderr, "%s: status %d, processed %s\n", v.name, m.status, processed.c_str());
        status = 1;
      }
      std::string sizes = "CSV " + std::to_string(Mib(fs::file_size(csv))).substr(0, 5) + " MiB";
      if (v.reports.size() > 2) {
        sizes += ", JSON " + std::to_string(Mib(fs::file_size(json))).substr(0, 5) + " MiB, HTML " +
                 std::to_string(Mib(fs::file_size(html))).substr(0, 5) + " MiB";
      }
      std::printf("%-22s %8.2f %9.0f %8.2f %10ld  %s\n", v.name, m.seconds, files / m.seconds, m.cpuSeconds,
                  m.peakKiB, sizes.c_str());
      std::fflush(stdout);
    }
  }

  // Chromium: an empty page for its own start, then the report, twice each.
  const fs::path empty = work / "empty.html";
  std::ofstream(empty) << "<!DOCTYPE html><title>empty</title>";
  for (int round = 0; round < 2; ++round) {
    const Measure start = LoadInChromium(work, empty, round * 2);
    const Measure load = LoadInChromium(work, html, round * 2 + 1);
    const std::string readyMs = After(load.out, "data-ready-ms=\"", '"');
    const std::string shown = After(load.out, "id=\"files-shown\">", '<');
    if (load.status != 0 ||
        shown != "Showing " + std::to_string(files) + " of " + std::to_string(files) + " files") {
      std::fprintf(stderr, "chromium: status %d, shown '%s'\n", load.status, shown.c_str());
      status = 1;
    }
    std::printf(
        "chromium: empty page %.2f s, report %.2f s (%.2f s more); page ready after %s ms; peak %ld KiB\n",
        start.seconds, load.seconds, load.seconds - start.seconds, readyMs.c_str(), load.peakKiB);
  }
  if (temporary && !keep) fs::remove_all(work);
  return status;
}
