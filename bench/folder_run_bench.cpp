// A folder run through the main dialog's Run path (the real dialog, a
// driver answering it, a real CSV file) beside doccheck_bench's tables loop
// on the same generated PDFs, in the same run.
//
//   folder_run_bench [--files N] [--dir FOLDER]
//
// Prints the tables loop's figures, then the dialog run's files per second,
// peak RSS, RSS after 1,000 files and after the last, and the descriptors
// open before and after the run.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/qpdf/qpdf_model.h"
#include "platform/ui/afx.h"
#include "platform/ui/driver_installation.h"
#include "platform/ui/ui_driver.h"
#include "plugin/shell/verilune_dialog.h"
#include "tests/support/host_session.h"

namespace {

namespace fs = std::filesystem;

class BenchApp : public CWinApp {
 public:
  BenchApp() { SetRegistryKey("Vantrel"); }
};
BenchApp theApp;

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

long OpenDescriptors() {
  long count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Answers the dialog as a user would for one folder run, and samples memory
// at the pumps after each file.
struct Driver {
  std::string folder;
  std::string csv;
  int step = 0;
  int pumps = 0;
  long rssAt1000 = -1;
  long rssAtEnd = -1;
  std::string lastMessage;

  static int32_t NextInput(void* self, const VuiDialog*, VuiInput* input) {
    auto& d = *static_cast<Driver*>(self);
    switch (d.step++) {
      case 0:
        *input = VuiInput{VuiInputClick, IDC_RADIO_FOLDER, 0, nullptr};
        return 1;
      case 1:
        *input = VuiInput{VuiInputText, IDC_EDIT_FOLDER, 0, d.folder.c_str()};
        return 1;
      case 2:
        *input = VuiInput{VuiInputEnter, -1, 0, nullptr};
        return 1;
      default:
        return 0;  // closes the dialog
    }
  }
  static int32_t PollInput(void* self, const VuiDialog*, VuiInput*) {
    // Reading /proc costs as much as a small file's checks: sample sparsely.
    auto& d = *static_cast<Driver*>(self);
    if (++d.pumps % 1000 == 0) (d.pumps == 1000 ? d.rssAt1000 : d.rssAtEnd) = ResidentKiB();
    return 0;
  }
  static int32_t ShowMessageBox(void* self, const VuiMessageBox* box) {
    static_cast<Driver*>(self)->lastMessage = box->text;
    return IDOK;
  }
  static int32_t Pick(void* self, const VuiPicker*, VuiPickResult* result) {
    static const char* path = nullptr;
    path = static_cast<Driver*>(self)->csv.c_str();
    result->count = 1;
    result->paths = &path;
    return VuiPickOk;
  }
};

int RunDialog(const fs::path& dir, const fs::path& csv) {
  host::QpdfModel model;
  fixtures::HostSession session(model);
  if (!session.ready()) return 1;
  Driver state;
  state.folder = dir.string();
  state.csv = csv.string();
  std::optional<ui::DriverInstallation> installation(std::in_place, ui::DriverTable<Driver>(&state));

  const long descriptorsBefore = OpenDescriptors();
  const auto start = std::chrono::steady_clock::now();
  CVeriluneDialog dialog;
  dialog.DoModal();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const long descriptorsAfter = OpenDescriptors();
  installation.reset();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double perSecond = dialog.m_processedFiles / elapsed.count();
  std::printf("dialog  %8d files  %10.0f files/s  %8.1f us/file  peak RSS %6ld KiB\n",
              dialog.m_processedFiles, perSecond, 1e6 / perSecond, usage.ru_maxrss);
  std::printf(
      "        RSS after 1,000 files %ld KiB, after %d files %ld KiB; descriptors %ld before, %ld after\n",
      state.rssAt1000, state.pumps / 1000 * 1000, state.rssAtEnd, descriptorsBefore, descriptorsAfter);
  std::printf("        CSV %ju bytes; last message: %s\n", static_cast<uintmax_t>(fs::file_size(csv)),
              state.lastMessage.c_str());
  return dialog.m_processedFiles > 0 ? 0 : 1;
}

// Runs doccheck_bench (beside this program) on the folder, echoing its lines.
int RunTablesLoop(const fs::path& dir, int files) {
  const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "doccheck_bench";
  const std::string command =
      "'" + tool.string() + "' --files " + std::to_string(files) + " --rounds 1 --dir '" + dir.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 1;
  char line[512];
  while (std::fgets(line, sizeof(line), pipe) != nullptr) std::fputs(line, stdout);
  return pclose(pipe) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int files = 10000;
  fs::path dir;
  fs::path csv;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--files") files = std::atoi(argv[i + 1]);
    if (option == "--dir") dir = argv[i + 1];
    if (option == "--csv") csv = argv[i + 1];
  }
  if (!csv.empty()) return RunDialog(dir, csv);

  const fs::path work = fs::temp_directory_path() / ("folder_run_bench_" + std::to_string(getpid()));
  const bool temporary = dir.empty();
  if (temporary) dir = work / "pdfs";
  fs::create_directories(work);
  // The settings the run saves go to a registry of its own.
  setenv("VANTREL_REGISTRY_DIR", (work / "registry").c_str(), 1);
  int status = RunTablesLoop(dir, files);
  std::fflush(stdout);
  // The dialog run in a process of its own, so its peak RSS is its own.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string command =
      "'" + self + "' --dir '" + dir.string() + "' --csv '" + (work / "report.csv").string() + "'";
  status |= std::system(command.c_str()) == 0 ? 0 : 1;
  if (temporary) fs::remove_all(work);
  return status;
}
