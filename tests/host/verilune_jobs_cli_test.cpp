// `--jobs`: the host parses ahead on threads of its own, and nothing the run
// says, writes or ends with depends on how many.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/host/installed_verilune.h"
#include "tests/host/jobs_tree.h"

namespace e2e {
namespace {

constexpr char kTryHelp[] = "\nTry 'verilune --help'.\n";

class VeriluneJobsCliTest : public ::testing::Test {
 protected:
  // Under Wine every test shares one registry: what these runs remembered
  // would be another test's rerun.
  ~VeriluneJobsCliTest() override {
    testing_support::RemoveRawTree(0, u"Software\\Vantrel\\VANTVerilune.INI");
  }

  InstalledVerilune verilune_;
};

TEST_F(VeriluneJobsCliTest, BadCountsAreUsageErrors) {
  const std::string sample = (InstalledSamples() / "tagged.pdf").string();
  for (const char* value : {"0", "257", "-1", "two", "", "1.5", "+2", "0002"}) {
    const testing_support::CapturedRun run = verilune_.Run({"--jobs", value, sample});
    EXPECT_EQ(run.exitCode, 2) << value;
    EXPECT_EQ(run.out, "") << value;
    EXPECT_EQ(run.err, "verilune: invalid number '" + std::string(value) +
                           "' for --jobs: use a whole number from 1 to 256" + kTryHelp)
        << value;
  }
  const testing_support::CapturedRun bare = verilune_.Run({sample, "--jobs"});
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_EQ(bare.err, "verilune: option '--jobs' needs a value" + std::string(kTryHelp));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--jobs", "1", sample}, {"--jobs=256", sample}, {"-j2", sample}, {"-j", "3", sample}}) {
    const testing_support::CapturedRun run = verilune_.Run(args);
    EXPECT_EQ(run.exitCode, 0) << args[0];
    EXPECT_EQ(run.out, "File: " + sample + "\nTagged: Yes\nPDF/UA Compliance: No\nPDF/A Compliance: No\n");
  }
  EXPECT_NE(verilune_.Run({"--help"}).out.find("  -j, --jobs N"), std::string::npos);
}

// Rows, their order, counts, messages, failures with their reasons and the
// reports' bytes: the same with one thread as with several, in a folder run
// and in a list walked as a folder.
TEST_F(VeriluneJobsCliTest, EveryCountAnswersTheSame) {
  const fs::path tree = verilune_.scratch() / "tree";
  WriteJobsTree(tree);
  const fs::path list = verilune_.scratch() / "list.txt";
  struct Outcome {
    testing_support::CapturedRun run;
    std::string csv;
    std::string json;
  };
  auto run = [&](const std::vector<std::string>& source, const std::string& jobs) {
    const fs::path csv = verilune_.scratch() / ("r" + jobs + ".csv");
    const fs::path json = verilune_.scratch() / ("r" + jobs + ".json");
    std::vector<std::string> args = source;
    for (const std::string& arg : {std::string("--csv"), csv.string(), std::string("--json"), json.string()})
      args.push_back(arg);
    if (!jobs.empty()) {
      args.push_back("--jobs");
      args.push_back(jobs);
    }
    Outcome outcome{verilune_.Run(args), ReadFile(csv), ReadFile(json)};
    fs::remove(csv);
    fs::remove(json);
    return outcome;
  };
  for (const bool fromList : {false, true}) {
    std::vector<std::string> source = {tree.string(), "--recursive"};
    if (fromList) {
      // Every other file of the folder run, in its order: one walk that
      // passes over the rest.
      const Outcome all = run(source, "1");
      std::ofstream out(list, std::ios::binary);
      size_t row = 0;
      for (size_t at = all.csv.find("\r\n"); at != std::string::npos; at = all.csv.find("\r\n", at + 2)) {
        const size_t next = all.csv.find(',', at + 2);
        if (next != std::string::npos && row++ % 2 == 0) out << all.csv.substr(at + 2, next - at - 2) << "\n";
      }
      // And files that fail, out of the walk's order: runs of their own.
      for (const char* problem : {"damaged.pdf", "password.pdf"})
        out << (tree / "a" / "problems" / problem).string() << "\n";
      source = {"--files-from", list.string()};
    }
    const Outcome one = run(source, "1");
    ASSERT_NE(one.run.exitCode, 2) << one.run.err;
    EXPECT_NE(one.run.err.find("cannot open"), std::string::npos) << one.run.err;
    EXPECT_NE(one.json.find("\"repaired\":true"), std::string::npos);
    EXPECT_GT(std::count(one.csv.begin(), one.csv.end(), '\n'), fromList ? 20 : 40);
    for (const std::string jobs : {"2", "3", ""}) {
      const Outcome other = run(source, jobs);
      const std::string label = (fromList ? "list, jobs " : "folder, jobs ") + jobs;
      EXPECT_EQ(other.run.exitCode, one.run.exitCode) << label;
      EXPECT_EQ(other.run.out, one.run.out) << label;
      EXPECT_EQ(other.run.err, one.run.err) << label;
      EXPECT_EQ(other.csv, one.csv) << label;
      EXPECT_EQ(StableJson(other.json), StableJson(one.json)) << label;
    }
  }
}

}  // namespace
}  // namespace e2e
