// `--jobs` in protected mode: the threads that parse ahead are the confined
// process's own, and the run answers as it does with one thread, and as an
// unconfined run does.
#include <gtest/gtest.h>

#include <regex>

#include "tests/host/installed_verilune.h"
#include "tests/host/jobs_tree.h"

namespace e2e {
namespace {

TEST(VeriluneJobsPosixTest, ConfinedThreadsAnswerAsOneThreadDoes) {
  InstalledVerilune verilune;
  const fs::path tree = verilune.scratch() / "tree";
  WriteJobsTree(tree);
  struct Outcome {
    testing_support::CapturedRun run;
    std::string csv;
    std::string json;
  };
  auto run = [&](bool confined, const std::string& jobs) {
    const fs::path reports = verilune.scratch() / ("reports-" + std::to_string(confined) + jobs);
    fs::create_directories(reports);
    std::vector<std::string> args = {
        tree.string(), "-r", "--csv", (reports / "r.csv").string(), "--json", (reports / "r.json").string(),
        "--jobs",      jobs};
    if (confined) args.push_back("--protected-mode");
    return Outcome{verilune.Run(args), ReadFile(reports / "r.csv"), ReadFile(reports / "r.json")};
  };
  const Outcome plain = run(false, "1");
  const Outcome one = run(true, "1");
  ASSERT_EQ(one.run.exitCode, 1) << one.run.err;
  EXPECT_NE(one.csv.find("repaired-xref.pdf"), std::string::npos);
  for (const std::string jobs : {"2", "4"}) {
    const Outcome more = run(true, jobs);
    EXPECT_EQ(more.run.exitCode, one.run.exitCode) << jobs;
    EXPECT_EQ(more.run.out, one.run.out) << jobs;
    EXPECT_EQ(more.run.err, one.run.err) << jobs;
    EXPECT_EQ(more.csv, one.csv) << jobs;
    EXPECT_EQ(StableJson(more.json), StableJson(one.json)) << jobs;
  }
  // Confined or not, the same answers; the report says which it was.
  EXPECT_EQ(one.csv, plain.csv);
  EXPECT_EQ(one.run.out, plain.run.out);
  EXPECT_EQ(one.run.err, plain.run.err);
  EXPECT_EQ(std::regex_replace(StableJson(one.json), std::regex("\"protected_mode\":true"),
                               "\"protected_mode\":false"),
            StableJson(plain.json));
}

}  // namespace
}  // namespace e2e
