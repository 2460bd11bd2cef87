// Big folder trees of PDFs made cheaply: hard links to a small pool.
#ifndef BENCH_PDF_TREE_H_
#define BENCH_PDF_TREE_H_

#include <filesystem>
#include <vector>

namespace bench {

// Every file under `dir` named like a PDF, sorted.
std::vector<std::filesystem::path> PdfsUnder(const std::filesystem::path& dir);

// `count` hard links to the pool's files, ten top folders of ten subfolders
// of ten leaves each, the files spread evenly over the leaves.
void BuildTree(const std::filesystem::path& root, const std::vector<std::filesystem::path>& pool, int count);

}  // namespace bench

#endif  // BENCH_PDF_TREE_H_
