// What only POSIX lets a test do to the installed `verilune`: interrupt it
// with a signal mid-run, run it as a user the system refuses, on a search
// path without an opener, on tmpfs beside the disk, and confined.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "tests/host/installed_verilune.h"
#include "tests/host/installed_verilune_as_nobody_posix.h"
#include "tests/host/spawn_installed_posix.h"
#include "tests/support/damaged_pdfs.h"
#include "tests/support/environment.h"
#include "tests/support/pdf_fixtures.h"

extern char** environ;

namespace e2e {
namespace {

constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

long Lines(const std::string& text) {
  return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

class VeriluneTrustPosixTest : public ::testing::Test {
 protected:
  // A folder of `count` hard links to one tagged PDF, named 00000.pdf, ...
  fs::path ManyFiles(int count) {
    const fs::path folder = verilune_.scratch() / "many";
    fs::create_directories(folder);
    fixtures::PdfSpec spec;
    spec.markInfo = fixtures::MarkInfo::kMarkedTrue;
    fixtures::WritePdf(folder / "00000.pdf", spec);
    for (int i = 1; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%05d.pdf", i);
      fs::create_hard_link(folder / "00000.pdf", folder / name);
    }
    return folder;
  }

  // Waits until `csv` holds at least the header and two rows.
  static void AwaitRows(const fs::path& csv) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Lines(ReadFile(csv)) < 3 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  InstalledVerilune verilune_;
};

// A long folder run is stopped by a signal once rows appear: the rows written
// stay complete, and standard error says how far it got.
TEST_F(VeriluneTrustPosixTest, AnInterruptedRunSaysSoAndKeepsItsCompleteRows) {
  constexpr int kFiles = 20000;
  const fs::path folder = ManyFiles(kFiles);
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    const fs::path csv = verilune_.scratch() / ("cut-" + std::to_string(signal) + ".csv");
    const fs::path err = verilune_.scratch() / "err.txt";
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(errFd, 0);
    const pid_t pid = SpawnInstalled({"--folder", folder.string(), "--csv", csv.string()}, errFd);
    close(errFd);
    ASSERT_GT(pid, 0);
    // Rows on disk: the batch is under way.
    AwaitRows(csv);
    ASSERT_EQ(kill(pid, signal), 0);
    int wait = 0;
    ASSERT_EQ(waitpid(pid, &wait, 0), pid);
    ASSERT_TRUE(WIFEXITED(wait)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(wait), status);

    const std::string report = ReadFile(csv);
    const long rows = Lines(report) - 1;
    EXPECT_GE(rows, 2);
    EXPECT_LT(rows, kFiles) << "the run was meant to be cut short";
    ASSERT_EQ(report.rfind(kHeader, 0), 0u);
    EXPECT_EQ(report.substr(report.size() - 12), ",Yes,No,No\r\n") << "the last row is complete";
    EXPECT_EQ(ReadFile(err), "verilune: interrupted after " + std::to_string(rows) + " of " +
                                 std::to_string(kFiles) + " files; '" + csv.string() +
                                 "' holds the rows written so far\n");
  }
}

// On a terminal the progress line is wiped before the message.
TEST_F(VeriluneTrustPosixTest, AnInterruptOnATerminalClearsTheProgressLine) {
  const fs::path folder = ManyFiles(20000);
  const fs::path csv = verilune_.scratch() / "cut.csv";
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t pid = SpawnInstalled({"--folder", folder.string(), "--csv", csv.string()}, slave);
  close(slave);
  ASSERT_GT(pid, 0);
  std::string screen;
  std::mutex screenMutex;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
      const std::lock_guard<std::mutex> lock(screenMutex);
      screen.append(buffer, static_cast<size_t>(n));
    }
  });
  // The line is redrawn at a bounded rate: interrupt once it has been drawn.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (bool drawn = false; !drawn && std::chrono::steady_clock::now() < deadline;) {
    {
      const std::lock_guard<std::mutex> lock(screenMutex);
      drawn = screen.find("] Processing") != std::string::npos;
    }
    if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(kill(pid, SIGINT), 0);
  int wait = 0;
  ASSERT_EQ(waitpid(pid, &wait, 0), pid);
  reader.join();  // the terminal's last writer is gone: the read ends
  close(master);
  EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 130);
  const long rows = Lines(ReadFile(csv)) - 1;
  const std::string message = "verilune: interrupted after " + std::to_string(rows) + " of 20000 files; '" +
                              csv.string() + "' holds the rows written so far\r\n";
  ASSERT_GE(screen.size(), message.size());
  EXPECT_EQ(screen.substr(screen.size() - message.size()), message) << screen;
  // Before it: a drawn progress line, then blanks over it from the line's start.
  const std::string before = screen.substr(0, screen.size() - message.size());
  EXPECT_NE(before.find("] Processing"), std::string::npos) << before;
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.back(), '\r');
  const size_t wipe = before.rfind('\r', before.size() - 2);
  ASSERT_NE(wipe, std::string::npos);
  const std::string blanks = before.substr(wipe + 1, before.size() - wipe - 2);
  EXPECT_GT(blanks.size(), 20u);
  EXPECT_EQ(blanks.find_first_not_of(' '), std::string::npos) << blanks;
}

TEST_F(VeriluneTrustPosixTest, AReportThatCannotBeCreatedGivesTheSystemsReason) {
  const fs::path folder = verilune_.scratch() / "in";
  const fs::path locked = verilune_.scratch() / "locked";
  fs::create_directories(folder);
  fs::create_directories(locked);
  fs::permissions(verilune_.scratch(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(locked, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  struct Case {
    fs::path csv;
    const char* reason;
  };
  const Case cases[] = {{locked / "r.csv", "Permission denied"},
                        {verilune_.scratch() / "missing" / "r.csv", "No such file or directory"},
                        {"/proc/version.csv", "No such file or directory"}};
  const InstalledVeriluneAsNobody nobody;
  for (const Case& c : cases) {
    const testing_support::CapturedRun run =
        nobody.Run({"--folder", folder.string(), "--csv", c.csv.string()}, verilune_.scratch());
    EXPECT_EQ(run.exitCode, 1) << c.reason;
    EXPECT_EQ(run.err,
              "The CSV file could not be created:\n" + c.csv.string() +
                  "\nIt may be open in another application (e.g. Excel).\nverilune: cannot create '" +
                  c.csv.string() + "': " + c.reason + "\n");
    EXPECT_FALSE(fs::exists(c.csv));
  }
}

// --open opens the HTML page when there is one, else the CSV report; when
// nothing can open it (no opener, or one that fails) a warning says so and
// the run still succeeds.
TEST_F(VeriluneTrustPosixTest, OpenOpensThePageElseTheCsvAndWarnsWhenNothingCanOpenIt) {
  const fs::path folder = verilune_.scratch() / "in";
  fs::create_directories(folder);
  fs::copy_file(InstalledSamples() / "tagged.pdf", folder / "tagged.pdf");
  const fs::path bin = verilune_.scratch() / "bin";
  fs::create_directories(bin);
  const fs::path noted = verilune_.scratch() / "opened.txt";
  const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  const fs::path csv = verilune_.scratch() / "r.csv";
  const fs::path html = verilune_.scratch() / "r.html";
  const std::string file = (folder / "tagged.pdf").string();
  auto noOpener = [](const fs::path& report) {
    return "verilune: warning: no program could be started to open '" + report.string() + "'\n";
  };
  auto opener = [&](const char* body) {
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << body << "\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  };
  struct Case {
    const char* opener;  // the opener's script; none: no opener on the path
    std::vector<std::string> args;
    std::string opened;  // what the opener was asked to open
    std::string err;
  };
  const std::string note = "printf '%s\\n' \"$1\" >> '" + noted.string() + "'";
  const std::string fail = "echo 'xdg-open: no method available for opening' >&2; exit 3";
  const Case cases[] = {
      {note.c_str(), {file, "--html", html.string(), "--open"}, html.string() + "\n", ""},
      {note.c_str(),
       {file, "--csv", csv.string(), "--html", html.string(), "--open"},
       html.string() + "\n",
       ""},
      {note.c_str(),
       {file, (folder / "tagged.pdf").string(), "--csv", csv.string(), "--open"},
       csv.string() + "\n",
       ""},
      {note.c_str(), {file, "--csv", csv.string(), "--open"}, csv.string() + "\n", ""},
      {note.c_str(), {file, "--html", html.string(), "--no-open"}, "", ""},
      {fail.c_str(),
       {file, "--html", html.string(), "--open"},
       "",
       "xdg-open: no method available for opening\n" + noOpener(html)},
      {nullptr, {file, "--html", html.string(), "--open"}, "", noOpener(html)},
      // The plug-in opens the CSV report it writes itself; the host warns
      // when no opener is on the search path, or the one started fails.
      {note.c_str(), {"--folder", folder.string(), "--csv", csv.string(), "--open"}, csv.string() + "\n", ""},
      {nullptr, {"--folder", folder.string(), "--csv", csv.string(), "--open"}, "", noOpener(csv)},
      {fail.c_str(),
       {"--folder", folder.string(), "--csv", csv.string(), "--open"},
       "",
       "xdg-open: no method available for opening\n" + noOpener(csv)},
      {fail.c_str(),
       {file, "--csv", csv.string(), "--open"},
       "",
       "xdg-open: no method available for opening\n" + noOpener(csv)},
      // Quiet, a warning is no error.
      {fail.c_str(),
       {file, "--html", html.string(), "--open", "-q"},
       "",
       "xdg-open: no method available for opening\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2] + " " + c.args.back());
    fs::remove(noted);
    fs::remove(bin / "xdg-open");
    if (c.opener != nullptr) opener(c.opener);
    testing_support::SetEnv("PATH", c.opener != nullptr ? bin.string() + ":" + savedPath : bin.string());
    const testing_support::CapturedRun run = verilune_.Run(c.args);
    testing_support::SetEnv("PATH", savedPath);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(fs::exists(noted) ? ReadFile(noted) : "", c.opened);
  }
}

// A run whose standard error (or output) is a terminal: what the terminal
// received, its exit status, and the other stream's bytes from a file.
struct TerminalRun {
  int exitCode = -1;
  std::string screen;
  std::string other;
};

TerminalRun RunOnTerminal(const std::vector<std::string>& args, bool outputOnTerminal,
                          const fs::path& scratch) {
  TerminalRun result;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
  const fs::path otherPath = scratch / "other-stream.txt";
  const int other = open(otherPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid =
      outputOnTerminal ? SpawnInstalled(args, other, slave) : SpawnInstalled(args, slave, other);
  close(slave);
  close(other);
  if (pid > 0) {
    char buffer[4096];
    // Ends when the program, the terminal's last writer, is gone.
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
      result.screen.append(buffer, static_cast<size_t>(n));
    int wait = 0;
    if (waitpid(pid, &wait, 0) == pid && WIFEXITED(wait)) result.exitCode = WEXITSTATUS(wait);
  }
  close(master);
  result.other = ReadFile(otherPath);
  return result;
}

// A file name holding escape sequences (set the title, clear the screen, a
// C1 cursor move) reaches a terminal with them made visible, stream by
// stream; a file or a pipe, and the CSV report, get its bytes.
TEST_F(VeriluneTrustPosixTest, NamesThatWouldDriveATerminalAreShownEscapedOnIt) {
  const fs::path folder = verilune_.scratch() / "names";
  fs::create_directories(folder);
  const std::string raw =
      "x\033]0;owned\007\033[2J\xc2\x9b"
      "1A.pdf";
  const std::string shown = "x\\033]0;owned\\a\\033[2J\\302\\2331A.pdf";
  const fs::path good = folder / raw;
  const fs::path bad = folder / ("bad-" + raw);
  fs::copy_file(InstalledSamples() / "tagged.pdf", good);
  fs::copy_file(InstalledSamples() / "problems" / "damaged.pdf", bad);
  const std::string badShown = folder.string() + "/bad-" + shown;

  // Standard error on the terminal; standard output to a file.
  TerminalRun run = RunOnTerminal({"--file", bad.string()}, false, verilune_.scratch());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.screen,
            "verilune: cannot open '" + badShown +
                "': not a PDF, or damaged beyond repair\r\nFailed to open or process the PDF.\r\n");
  EXPECT_EQ(run.other, "");

  // Standard output on the terminal; standard error keeps its bytes.
  run = RunOnTerminal({"--file", good.string()}, true, verilune_.scratch());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.screen.rfind("File: " + folder.string() + "/" + shown + "\r\nTagged: Yes\r\n", 0), 0u)
      << run.screen;
  EXPECT_EQ(run.other, "");
  run = RunOnTerminal({"--file", bad.string()}, true, verilune_.scratch());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.screen, "");
  EXPECT_EQ(run.other, "verilune: cannot open '" + bad.string() +
                           "': not a PDF, or damaged beyond repair\nFailed to open or process the PDF.\n");

  // A folder run: the CSV holds the name's bytes whatever the terminal shows.
  const fs::path csv = verilune_.scratch() / "names.csv";
  run = RunOnTerminal({"--folder", folder.string(), "--csv", csv.string()}, false, verilune_.scratch());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.screen.find("verilune: cannot open '" + badShown + "'"), std::string::npos) << run.screen;
  EXPECT_EQ(run.screen.find('\033'), std::string::npos) << run.screen;
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + good.string() + ",Yes,No,No\r\n");
}

// tmpfs and ext4 list one tree in different orders; the reports are the same.
TEST_F(VeriluneTrustPosixTest, OneTreeOnTmpfsAndOnDiskGivesTheSameReport) {
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  const fs::path shm = fs::path("/dev/shm") / ("verilune-order-" + std::to_string(getpid()));
  std::vector<std::string> reports;
  for (const fs::path& root : {verilune_.scratch() / "tree", shm / "tree"}) {
    for (const char* sub : {"", "Beta", "alpha", "alpha/Deep"}) fs::create_directories(root / sub);
    int n = 0;
    for (const char* name : {"q.pdf", "B.pdf", "a.pdf", "Z.PDF", "m.Pdf", "alpha/x.pdf", "alpha/W.pdf",
                             "alpha/Deep/c.pdf", "Beta/b.pdf", "Beta/A.pdf", "_u.pdf", "0.pdf"}) {
      fixtures::PdfSpec spec;
      spec.markInfo = ++n % 2 == 0 ? fixtures::MarkInfo::kMarkedTrue : fixtures::MarkInfo::kMissing;
      fixtures::WritePdf(root / name, spec);
    }
    const fs::path csv = verilune_.scratch() / (std::to_string(reports.size()) + ".csv");
    const testing_support::CapturedRun run =
        verilune_.Run({"--folder", root.string(), "-r", "--csv", csv.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string report = ReadFile(csv);
    for (size_t at = report.find(root.string()); at != std::string::npos; at = report.find(root.string(), at))
      report.replace(at, root.string().size(), "ROOT");
    reports.push_back(report);
  }
  fs::remove_all(shm);
  EXPECT_EQ(reports[0], reports[1]);
  // Tagged are the files made second, fourth, ...
  EXPECT_EQ(reports[0],
            std::string(kHeader) +
                "ROOT/0.pdf,Yes,No,No\r\nROOT/_u.pdf,No,No,No\r\nROOT/a.pdf,No,No,No\r\n"
                "ROOT/alpha/Deep/c.pdf,Yes,No,No\r\nROOT/alpha/W.pdf,No,No,No\r\n"
                "ROOT/alpha/x.pdf,Yes,No,No\r\nROOT/B.pdf,Yes,No,No\r\nROOT/Beta/A.pdf,Yes,No,No\r\n"
                "ROOT/Beta/b.pdf,No,No,No\r\nROOT/m.Pdf,No,No,No\r\nROOT/q.pdf,No,No,No\r\n"
                "ROOT/Z.PDF,Yes,No,No\r\n");
}

// Confined, a file that does not open is retried from a temporary copy; it is
// still named once, by its own path.
TEST_F(VeriluneTrustPosixTest, AFileRetriedFromACopyIsNamedOnceByItsOwnPath) {
  const fs::path folder = verilune_.scratch() / "confined";
  fs::create_directories(folder);
  fs::copy_file(InstalledSamples() / "problems" / "password.pdf", folder / "locked.pdf");
  fs::copy_file(InstalledSamples() / "problems" / "damaged.pdf", folder / "broken.pdf");
  fs::copy_file(InstalledSamples() / "tagged.pdf", folder / "tagged.pdf");
  const fs::path reports = verilune_.scratch() / "reports";
  fs::create_directories(reports);
  const fs::path csv = reports / "confined.csv";
  const testing_support::CapturedRun run =
      verilune_.Run({"--protected-mode", "--folder", folder.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("\nFailed to open: 2\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "verilune: cannot open '" + (folder / "broken.pdf").string() +
                         "': not a PDF, or damaged beyond repair\nverilune: cannot open '" +
                         (folder / "locked.pdf").string() + "': it needs a password\n");
}

// The damaged set confined: every file that fails, directly and again from its
// copy, is one line naming the file itself.
TEST_F(VeriluneTrustPosixTest, TheDamagedSetConfinedNamesEachFailedFileOnce) {
  const fs::path set = verilune_.scratch() / "set";
  const std::vector<fs::path> files = fixtures::WriteDamagedSet(set, fixtures::DamagedSetOptions{});
  const fs::path reports = verilune_.scratch() / "reports";
  fs::create_directories(reports);
  const fs::path csv = reports / "damaged.csv";
  const testing_support::CapturedRun run =
      verilune_.Run({"--protected-mode", "--folder", set.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  const size_t at = run.out.find("\nFailed to open: ");
  ASSERT_NE(at, std::string::npos) << run.out;
  const long failed = std::stol(run.out.substr(at + 17));
  EXPECT_GT(failed, 0);
  long named = 0;
  std::set<std::string> seen;
  for (size_t begin = 0, end; (end = run.err.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string line = run.err.substr(begin, end - begin);
    const std::string prefix = "verilune: cannot open '" + set.string() + "/";
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    EXPECT_EQ(line.find("VantrelVerilune-"), std::string::npos) << line;
    const std::string path = line.substr(23, line.find("': ") - 23);
    EXPECT_TRUE(seen.insert(path).second) << "named twice: " << path;
    ++named;
  }
  EXPECT_EQ(named, failed) << run.err;
}

// On a terminal: the progress line by default, none with --no-progress, and
// nothing at all quiet; verbose, a line for each file on the terminal.
TEST_F(VeriluneTrustPosixTest, QuietVerboseAndNoProgressOnATerminal) {
  const fs::path folder = ManyFiles(40);
  const fs::path csv = verilune_.scratch() / "r.csv";
  const std::string summary =
      "CSV export completed successfully!\nProcessing complete.\nFiles processed: 40\nTagged: 40\n"
      "PDF/UA compliant: 0\nPDF/A compliant: 0\nFailed to open: 0\n";
  struct Case {
    const char* option;
    bool progress;    // a progress line drawn on the terminal
    long checked;     // lines naming a checked file
    bool summarised;  // the summary on standard output
  };
  const Case cases[] = {
      {"--recursive", true, 0, true}, {"--no-progress", false, 0, true},
      {"-q", false, 0, false},        {"--quiet", false, 0, false},
      {"-v", true, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const TerminalRun run = RunOnTerminal({c.option, "--folder", folder.string(), "--csv", csv.string()},
                                          false, verilune_.scratch());
    EXPECT_EQ(run.exitCode, 0);
    // Drawn from the line's start, at least once before the first file.
    EXPECT_EQ(run.screen.find("\r[") != std::string::npos, c.progress) << run.screen;
    long checked = 0;
    for (size_t at = run.screen.find("verilune: checked '" + folder.string() + "/"); at != std::string::npos;
         at = run.screen.find("verilune: checked '", at + 1))
      ++checked;
    EXPECT_EQ(checked, c.checked) << run.screen;
    if (!c.progress && c.checked == 0) {
      EXPECT_EQ(run.screen, "");
    }
    EXPECT_EQ(run.other, c.summarised ? summary : "");
    EXPECT_EQ(Lines(ReadFile(csv)), 41);
  }
}

}  // namespace
}  // namespace e2e
