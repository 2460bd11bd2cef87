// The broker's registry primitives over the POSIX store: what one request
// costs once the hive is open.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "broker/registry_ops.h"

namespace {

constexpr char16_t kKey[] = u"Software\\Vantrel\\Bench";

// A private registry folder for the whole run.
class BenchRegistry {
 public:
  BenchRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    setenv("VANTREL_REGISTRY_DIR", folder_.c_str(), 1);
  }
  ~BenchRegistry() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
};

void BM_WriteThenReadDword(benchmark::State& state) {
  uint32_t value = 0;
  for (auto _ : state) {
    broker::regops::WriteDword(0, kKey, u"Number", value + 1);
    broker::regops::ReadDword(0, kKey, u"Number", value);
  }
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_WriteThenReadDword);

void BM_ReadString(benchmark::State& state) {
  broker::regops::WriteString(0, kKey, u"FolderPath", u"/home/someone/Documents/PDF files");
  std::u16string text;
  for (auto _ : state) broker::regops::ReadString(0, kKey, u"FolderPath", text);
  benchmark::DoNotOptimize(text);
}
BENCHMARK(BM_ReadString);

void BM_EnumValuesOfSix(benchmark::State& state) {
  for (const char16_t* name : {u"FilePath", u"FolderPath"}) broker::regops::WriteString(0, kKey, name, u"/x");
  for (const char16_t* name : {u"IncludeSubfolders", u"OpenInExcel", u"ShowInAlert", u"SelectedOption"}) {
    broker::regops::WriteDword(0, kKey, name, 1);
  }
  std::vector<broker::regops::NamedText> values;
  for (auto _ : state) broker::regops::EnumValues(0, kKey, values);
  benchmark::DoNotOptimize(values);
}
BENCHMARK(BM_EnumValuesOfSix);

}  // namespace

int main(int argc, char** argv) {
  BenchRegistry registry;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
