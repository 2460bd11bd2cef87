// Opening a folder of small PDFs and running the three checks on each,
// through the host's tables, beside a bare qpdf loop doing the same reads.
//
//   doccheck_bench [--files N] [--rounds R] [--dir FOLDER] [--big-mib M]
//
// Writes N PDFs into FOLDER (a fresh temporary folder by default), then runs
// each loop in its own process so that each peak RSS is its own, and prints
// files per second and peak RSS for both. With --big-mib it also opens and
// checks one damaged PDF of M MiB through the tables and prints its peak RSS.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFLogger.hh>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/doccheck_tables.h"
#include "tests/support/pdf_fixtures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::CheckThroughTables;
using bench::PdfFiles;

// A tagged PDF/A-2b file whose page content is a `holeBytes` stream of zeros
// (a sparse hole, so it costs no disk) and whose xref is missing, so that
// opening it means qpdf's repair scans every byte.
void WriteBigDamagedPdf(const fs::path& path, off_t holeBytes) {
  const std::string xmp = fixtures::XmpPacket("pdfaid:part=\"2\" pdfaid:conformance=\"B\"");
  std::string head =
      "%PDF-1.7\n"
      "1 0 obj\n<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /Metadata 4 0 R >>\nendobj\n"
      "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
      "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >>\nendobj\n"
      "4 0 obj\n<< /Type /Metadata /Subtype /XML /Length " +
      std::to_string(xmp.size()) + " >>\nstream\n" + xmp +
      "\nendstream\nendobj\n"
      "5 0 obj\n<< /Length " +
      std::to_string(holeBytes) + " >>\nstream\n";
  const std::string tail =
      "\nendstream\nendobj\n"
      "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n12345\n%%EOF\n";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const off_t tailAt = static_cast<off_t>(head.size()) + holeBytes;
  const bool ok = fd >= 0 && ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                  ::pwrite(fd, tail.data(), tail.size(), tailAt) == static_cast<ssize_t>(tail.size());
  if (fd >= 0) ::close(fd);
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

std::shared_ptr<QPDFLogger> Silent() {
  static auto logger = [] {
    auto l = QPDFLogger::create();
    l->setInfo(l->discard());
    l->setWarn(l->discard());
    l->setError(l->discard());
    return l;
  }();
  return logger;
}

// qpdf alone: one read of the file, then the catalog, MarkInfo and the
// metadata stream.
size_t CheckBare(const std::vector<std::string>& files) {
  size_t identified = 0;
  std::string bytes;
  for (const std::string& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    ::fstat(fd, &st);
    bytes.resize(static_cast<size_t>(st.st_size));
    const bool read = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!read) continue;
    try {
      QPDF pdf;
      pdf.setLogger(Silent());
      pdf.setSuppressWarnings(true);
      pdf.processMemoryFile(file.c_str(), bytes.data(), bytes.size());
      QPDFObjectHandle root = pdf.getRoot();
      QPDFObjectHandle markInfo = root.getKey("/MarkInfo");
      if (markInfo.isDictionary()) {
        QPDFObjectHandle marked = markInfo.getKey("/Marked");
        identified += marked.isBool() && marked.getBoolValue() ? 1 : 0;
      }
      QPDFObjectHandle metadata = root.getKey("/Metadata");
      if (metadata.isStream()) {
        std::string xmp;
        Pl_String sink("xmp", nullptr, xmp);
        metadata.pipeStreamData(&sink, nullptr, 0, qpdf_dl_generalized);
        identified += xmp.find("pdfaid:part") != std::string::npos ? 1 : 0;
      }
    } catch (const std::exception&) {
    }
  }
  return identified;
}

int RunLoop(const std::string& mode, const fs::path& dir, int rounds) {
  const std::vector<std::string> files = PdfFiles(dir);
  size_t identified = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r)
    identified += mode == "tables" ? CheckThroughTables(files) : CheckBare(files);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double perSecond = static_cast<double>(files.size()) * rounds / elapsed.count();
  std::printf("%-7s %8zu files  %10.0f files/s  %8.1f us/file  peak RSS %6ld KiB  (checksum %zu)\n",
              mode.c_str(), files.size() * static_cast<size_t>(rounds), perSecond, 1e6 / perSecond,
              usage.ru_maxrss, identified);
  return 0;
}

int Spawn(const std::string& mode, const fs::path& dir, int rounds) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {
      self, "--run", mode, "--dir", dir.string(), "--rounds", std::to_string(rounds)};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int files = 2000;
  int rounds = 3;
  int bigMiB = 0;
  fs::path dir;
  std::string run;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const char* value = argv[i + 1];
    if (option == "--files") {
      files = std::atoi(value);
    } else if (option == "--rounds") {
      rounds = std::atoi(value);
    } else if (option == "--dir") {
      dir = value;
    } else if (option == "--run") {
      run = value;
    } else if (option == "--big-mib") {
      bigMiB = std::atoi(value);
    }
  }
  if (!run.empty()) return RunLoop(run, dir, rounds);

  const bool temporary = dir.empty();
  if (temporary) dir = fs::temp_directory_path() / ("doccheck_bench_" + std::to_string(getpid()));
  if (!fs::exists(dir) || PdfFiles(dir).empty()) bench::GeneratePdfs(dir, files);
  std::printf("folder %s, %zu PDFs, %d rounds each, one thread\n", dir.c_str(), PdfFiles(dir).size(), rounds);
  std::fflush(stdout);
  int status = Spawn("bare", dir, rounds);
  status |= Spawn("tables", dir, rounds);
  if (temporary) fs::remove_all(dir);
  if (bigMiB > 0) {
    // Memory stays bounded however large the file: only the host's path runs,
    // since the bare loop reads every file whole.
    const fs::path bigDir = fs::temp_directory_path() / ("doccheck_bench_big_" + std::to_string(getpid()));
    fs::create_directories(bigDir);
    WriteBigDamagedPdf(bigDir / "big.pdf", static_cast<off_t>(bigMiB) << 20);
    std::printf("one damaged %d MiB PDF, repaired on open:\n", bigMiB);
    std::fflush(stdout);
    status |= Spawn("tables", bigDir, 1);
    fs::remove_all(bigDir);
  }
  return status;
}
