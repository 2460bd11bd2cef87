// A tree for comparing runs at different --jobs: the samples twice over, a
// level apart, and the damaged set (files that fail to open, that qpdf
// repairs, that fail their checks), enough files for the queue to fill.
#ifndef TESTS_HOST_JOBS_TREE_H_
#define TESTS_HOST_JOBS_TREE_H_

#include <filesystem>
#include <string>

namespace e2e {

void WriteJobsTree(const std::filesystem::path& root);

// The JSON report without what differs between two runs of the same files:
// when it started and how long it took.
std::string StableJson(const std::string& json);

}  // namespace e2e

#endif  // TESTS_HOST_JOBS_TREE_H_
