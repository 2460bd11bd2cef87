// The checks on a folder of PDFs through the host's tables, as the plug-in
// runs them: shared by the benchmarks that time them.
#ifndef BENCH_DOCCHECK_TABLES_H_
#define BENCH_DOCCHECK_TABLES_H_

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// A folder of `count` small PDFs mixing the traits the checks look at.
void GeneratePdfs(const std::filesystem::path& dir, int count);

// The folder's PDFs as UTF-8 paths, sorted.
std::vector<std::string> PdfFiles(const std::filesystem::path& dir);

// Opens each file and runs the three checks; the number of positive answers,
// so the work cannot be optimised away.
size_t CheckThroughTables(const std::vector<std::string>& files);

}  // namespace bench

#endif  // BENCH_DOCCHECK_TABLES_H_
