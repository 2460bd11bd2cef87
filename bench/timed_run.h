// A whole program run to its end, timed as the user would see it.
#ifndef BENCH_TIMED_RUN_H_
#define BENCH_TIMED_RUN_H_

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct Measure {
  int status = -1;  // the exit status; -1 when it did not start or exit
  double seconds = 0;
  double cpuSeconds = 0;  // user + system: what the run costs on a loaded machine
  long peakKiB = 0;
  std::string out;  // its standard output
};

enum class ErrorOutput { kPassedThrough, kDiscarded };

// Runs `args` (the program first, no shell) with standard input empty and
// standard output into `outFile`; the wall time and the child's own CPU time
// and peak RSS.
Measure RunTimed(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                 ErrorOutput errors = ErrorOutput::kPassedThrough);

}  // namespace bench

#endif  // BENCH_TIMED_RUN_H_
