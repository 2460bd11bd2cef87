// Files per second of the checks through the host's tables, one thread, on a
// folder of PDFs; built for every platform so that the Windows build can be
// timed under Wine on the very folder the native build reads.
//
//   doccheck_rate FOLDER [--files N] [--rounds R]
//
// An empty or missing FOLDER is first filled with N generated PDFs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/doccheck_tables.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fputs("usage: doccheck_rate FOLDER [--files N] [--rounds R]\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  int files = 2000;
  int rounds = 3;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (option == "--files" && value > 0) {
      files = value;
    } else if (option == "--rounds" && value > 0) {
      rounds = value;
    } else {
      std::fprintf(stderr, "doccheck_rate: bad option '%s %s'\n", argv[i], argv[i + 1]);
      return 2;
    }
  }
  if (!std::filesystem::exists(dir) || bench::PdfFiles(dir).empty()) bench::GeneratePdfs(dir, files);
  const auto pdfs = bench::PdfFiles(dir);
  size_t identified = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) identified += bench::CheckThroughTables(pdfs);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double perSecond = static_cast<double>(pdfs.size()) * rounds / elapsed.count();
  std::printf("tables  %8zu files  %10.0f files/s  %8.1f us/file  (checksum %zu)\n",
              pdfs.size() * static_cast<size_t>(rounds), perSecond, 1e6 / perSecond, identified);
  return 0;
}
