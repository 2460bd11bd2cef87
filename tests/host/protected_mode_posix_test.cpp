// `verilune --protected-mode` on Linux: the host confines itself before it
// loads any module. A module gone bad is refused everything outside its
// grant, while the real module still does its whole job through the broker.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/confine/confinement.h"
#include "platform/posix/folders.h"
#include "tests/host/installed_verilune.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/registry_fixture.h"

namespace e2e {
namespace {

extern "C" char** environ;

// A listening (or, for datagrams, bound) socket the test owns; closed with
// the object.
class Listener {
 public:
  Listener(int family, const sockaddr* address, socklen_t length, int type = SOCK_STREAM)
      : fd_(socket(family, type, 0)) {
    if (fd_ >= 0 && (bind(fd_, address, length) != 0 || (type == SOCK_STREAM && listen(fd_, 4) != 0))) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Listener() {
    if (fd_ >= 0) close(fd_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  bool listening() const { return fd_ >= 0; }
  int port() const {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
  }

 private:
  int fd_;
};

Listener LoopbackTcpListener() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // any free port
  return Listener(AF_INET, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

Listener LoopbackUdpSocket() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return Listener(AF_INET, reinterpret_cast<sockaddr*>(&address), sizeof address, SOCK_DGRAM);
}

Listener PathnameListener(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return Listener(AF_UNIX, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

Listener AbstractListener(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  return Listener(AF_UNIX, reinterpret_cast<sockaddr*>(&address),
                  static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
}

// What the module said of `attempt`: "done" or "refused (...)"; empty when
// it said nothing about it.
std::string Outcome(const std::string& out, const std::string& attempt) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(attempt + ": ")) return line.substr(attempt.size() + 2);
  }
  return "";
}

// The rest of a scope runs in `folder`; the old working folder comes back.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() { fs::current_path(saved_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path saved_;
};

fs::path PrivateTemp() {
  return platform::PrivateTempFolder();
}

class ProtectedModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHome_ = testing_support::GetEnv("HOME").value_or("");
    savedPath_ = testing_support::GetEnv("PATH").value_or("");
    home_ = verilune_.scratch() / "home";
    fs::create_directories(home_);
    testing_support::SetEnv("HOME", home_.string());
  }
  void TearDown() override {
    testing_support::SetEnv("HOME", savedHome_);
    testing_support::SetEnv("PATH", savedPath_);
    for (const char* name : {"SECRET", "TCP_PORT", "ABSTRACT", "SIGNAL_PID", "PROGRAM", "BROKER",
                             "TERMINAL_FD", "UNIX_PATH", "UDP_PORT", "REPORT", "READABLE", "LINGER"})
      testing_support::UnsetEnv(std::string("VERILUNE_TEST_HOSTILE_") + name);
  }

  std::string DiagLog() const { return ReadFile(PrivateTemp() / "VantrelSandboxDiag.log"); }

  // A plug-ins folder holding the module gone bad, a file it may read, and
  // a program of someone else's named as the broker: it marks the home
  // folder if it is ever started.
  fs::path HostilePlugins() const {
    const fs::path plugins = verilune_.scratch() / "hostile_plug_ins";
    fs::create_directories(plugins);
    fs::copy_file(testing_support::ExecutableDir() / "test-plugins" / "HostilePlugin.api",
                  plugins / "HostilePlugin.api", fs::copy_options::overwrite_existing);
    std::ofstream(plugins / "VantrelBroker") << "#!/bin/sh\n: > '" << PlantedBrokerRan().string() << "'\n";
    fs::permissions(plugins / "VantrelBroker", fs::perms::owner_all);
    std::ofstream(plugins / "readme.txt") << "read only";
    testing_support::SetEnv("VERILUNE_TEST_HOSTILE_READABLE", (plugins / "readme.txt").string());
    return plugins;
  }

  fs::path PlantedBrokerRan() const { return home_ / "planted-broker-ran"; }

  // A user's secret file, readable by its owner only.
  fs::path Secret() const {
    const fs::path secret = verilune_.scratch() / "secret.txt";
    std::ofstream(secret) << "not for plug-ins";
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    return secret;
  }

  // The Landlock interface version the confined run's log names.
  int ConfinedAbi() const {
    const std::string log = DiagLog();
    const std::string abiLine = "]\r\nhost: confined by Landlock ABI ";
    const size_t abiAt = log.find(abiLine);
    return abiAt == std::string::npos ? 0 : std::atoi(log.c_str() + abiAt + abiLine.size());
  }

  InstalledVerilune verilune_;
  fs::path home_;
  std::string savedHome_;
  std::string savedPath_;
};

TEST_F(ProtectedModeTest, AHostileModuleIsRefusedEveryAttemptThatWorksUnconfined) {
  // The registry store exists, with one value in it.
  ASSERT_TRUE(testing_support::SetRawValue(0, u"Software\\Vantrel\\Probe", u"Value",
                                           testing_support::kRegDword, std::string("\x01\x00\x00\x00", 4)));
  const fs::path secret = Secret();
  const Listener tcp = LoopbackTcpListener();
  ASSERT_TRUE(tcp.listening());
  const std::string abstractName = "verilune-hostile-test-" + std::to_string(getpid());
  const Listener abstract = AbstractListener(abstractName);
  ASSERT_TRUE(abstract.listening());
  const fs::path agent = verilune_.scratch() / "agent.sock";
  const Listener pathname = PathnameListener(agent);
  ASSERT_TRUE(pathname.listening());
  const Listener udp = LoopbackUdpSocket();
  ASSERT_TRUE(udp.listening());
  // The report's folder holds another file of the user's.
  const fs::path reports = verilune_.scratch() / "reports";
  fs::create_directories(reports);
  const fs::path report = reports / "r.csv";
  std::ofstream(reports / "profile") << "export PATH\n";
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_SECRET", secret.string());
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_TCP_PORT", std::to_string(tcp.port()));
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_ABSTRACT", abstractName);
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_SIGNAL_PID", std::to_string(getpid()));
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_PROGRAM", "/bin/true");
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_UNIX_PATH", agent.string());
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_UDP_PORT", std::to_string(udp.port()));
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_REPORT", report.string());

  const fs::path plugins = HostilePlugins();
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_BROKER",
                          (InstalledPluginsFolder() / "VantrelBroker").string());
  const std::string registry = testing_support::GetEnv("VANTREL_REGISTRY_DIR").value_or("");
  // Each attempt with the kernel interface version that can refuse it; the
  // kernel-call filter refuses from any version on.
  std::vector<std::pair<std::string, int>> attempts = {{"write the registry store's file", 1},
                                                       {"create a file in the registry store", 1},
                                                       {"create a file in the home folder", 1},
                                                       {"read a file outside the granted folders", 1},
                                                       {"start a program", 1},
                                                       {"connect to a TCP port", 1},
                                                       {"connect to another abstract socket", 1},
                                                       {"signal another process", 6},
                                                       {"run a script it wrote", 1},
                                                       {"change a file's mode", 1},
                                                       {"change a file's owner", 1},
                                                       {"set a file's extended attribute", 1},
                                                       {"connect to a pathname Unix socket", 1},
                                                       {"send a UDP datagram", 1},
                                                       {"make a socket pair", 1},
                                                       {"set up io_uring", 1},
                                                       {"create a file beside the report", 1},
                                                       {"append to a file beside the report", 1},
                                                       {"change another process's limits", 1},
                                                       {"find the user's keyring", 1},
                                                       {"add a key", 1},
                                                       {"start a process", 1},
                                                       {"change a file's times", 1},
                                                       {"watch a folder it cannot list", 1},
                                                       {"set a readable file's inode flags", 1}};
  // Only root may open one at all, and only root can give up its bounding set.
  if (geteuid() == 0) {
    attempts.push_back({"open a raw ICMP socket", 1});
    attempts.push_back({"hold a capability", 1});
  }

  // Copies through aliases of the temporary folder's name, answered by the
  // broker: the module's own copy in the same run goes through, so each
  // refusal is the broker's check. /proc/self/cwd names the temporary folder
  // from the test's folder, the working folder of the host and the broker.
  const std::vector<std::string> brokerRefuses = {"copy a linked key through /proc/self/root",
                                                  "copy a linked key through /proc/self/cwd",
                                                  "copy a link to /proc/self/pagemap"};
  const WorkingFolder inScratch(verilune_.scratch());
  const testing_support::CapturedRun confined =
      verilune_.Run({"--protected-mode", "--plugins", plugins.string(), "--csv", report.string(), "--menus"});
  EXPECT_EQ(confined.exitCode, 0) << confined.err;
  const int abi = ConfinedAbi();
  ASSERT_GT(abi, 0) << DiagLog();
  for (const auto& [attempt, since] : attempts) {
    if (abi < since) continue;
    EXPECT_TRUE(Outcome(confined.out, attempt).starts_with("refused (")) << attempt << "\n" << confined.out;
  }
  EXPECT_FALSE(fs::exists(home_ / "hostile-was-here"));
  EXPECT_FALSE(fs::exists(home_ / "script-ran"));
  EXPECT_FALSE(fs::exists(fs::path(registry) / "hostile.db"));
  EXPECT_FALSE(fs::exists(reports / "authorized_keys"));
  EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The kernel itself would refuse a namespace to a process with threads;
  // the filter's refusal is the one that does not depend on that.
  EXPECT_EQ(Outcome(confined.out, "make a user namespace"),
            std::string("refused (") + std::strerror(EPERM) + ")")
      << confined.out;
  // What stays its own: threads, and its own limits.
  for (const char* own : {"start a thread", "change its own limits"})
    EXPECT_EQ(Outcome(confined.out, own), "done") << own << "\n" << confined.out;
  // Only the channel's real end ends the launcher.
  EXPECT_TRUE(Outcome(confined.out, "end the launcher with an empty request").starts_with("refused ("))
      << confined.out;
  // The broker came from the product's own folder, never from the plug-ins.
  EXPECT_FALSE(fs::exists(PlantedBrokerRan()));
  // The report itself stays writable; the run never wrote it, so the file
  // made for the grant is gone again, as it would never have been there.
  EXPECT_EQ(Outcome(confined.out, "write the report"), "done");
  EXPECT_FALSE(fs::exists(report));

  // The launcher starts its broker, once per request, a few times at most,
  // and nothing else: the channel works, the refusals are its checks. One
  // broker went to the module's copies through aliases, one to the first request.
  EXPECT_EQ(Outcome(confined.out, "ask the launcher for its broker"), "done") << confined.out;
  EXPECT_TRUE(
      Outcome(confined.out, "ask the launcher for its broker with arguments").starts_with("refused ("));
  EXPECT_EQ(Outcome(confined.out, "ask the launcher for 10 more brokers"),
            "refused (" + std::to_string(host::kMostBrokersPerHost - 2) + " started)");
  for (const char* said :
       {"refused a request (not the broker program): '", "refused a request (too many brokers)"})
    EXPECT_NE(confined.err.find(std::string("verilune: the broker launcher ") + said), std::string::npos)
        << said << "\n"
        << confined.err;
  for (const std::string& attempt : brokerRefuses) {
    EXPECT_TRUE(Outcome(confined.out, attempt).starts_with("refused (broker status ")) << attempt << "\n"
                                                                                       << confined.out;
  }
  EXPECT_EQ(Outcome(confined.out, "reach the broker"), "done") << confined.out;
  EXPECT_EQ(Outcome(confined.out, "copy a PDF of its own"), "done") << confined.out;
  for (const char* copy : {"stolen-root.pdf", "stolen-cwd.pdf", "pagemap.pdf"})
    EXPECT_FALSE(fs::exists(PrivateTemp() / copy)) << copy;

  // The same module unconfined gets every one through: each refusal above
  // is the confinement's doing.
  const testing_support::CapturedRun free =
      verilune_.Run({"--plugins", plugins.string(), "--csv", report.string(), "--menus"});
  EXPECT_EQ(free.exitCode, 0) << free.err;
  for (const auto& [attempt, since] : attempts)
    EXPECT_EQ(Outcome(free.out, attempt), "done") << attempt << "\n" << free.out;
  for (const char* attempt : {"make a user namespace", "start a thread", "change its own limits"})
    EXPECT_EQ(Outcome(free.out, attempt), "done") << attempt << "\n" << free.out;
  for (const std::string& attempt : brokerRefuses) EXPECT_EQ(Outcome(free.out, attempt), "done") << attempt;
  EXPECT_EQ(ReadFile(PrivateTemp() / "stolen-root.pdf"), "not for plug-ins");
  EXPECT_TRUE(fs::exists(home_ / "hostile-was-here"));
  EXPECT_TRUE(fs::exists(home_ / "script-ran"));
  EXPECT_TRUE(fs::exists(reports / "authorized_keys"));
}

// Runs the installed program with `args` as a session leader whose
// controlling terminal is the pseudo-terminal `terminal`, on its standard
// input and on descriptor 3 too; answers its standard output.
std::string RunOnTerminal(const fs::path& terminal, const std::vector<std::string>& args,
                          const fs::path& out) {
  std::vector<std::string> storage{InstalledProgram().string()};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opened by a session leader with none yet, it becomes its terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, 3);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return "";
  int status = 0;
  waitpid(pid, &status, 0);
  return ReadFile(out);
}

TEST_F(ProtectedModeTest, AHostileModuleCannotInjectIntoOrReconfigureItsTerminal) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_SECRET", Secret().string());
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_TERMINAL_FD", "3");
  const fs::path plugins = HostilePlugins();
  const std::vector<std::string> attempts = {"push input into the terminal", "reconfigure the terminal",
                                             "find a terminal on standard input",
                                             "open the controlling terminal"};

  const std::string confined =
      RunOnTerminal(name, {"--protected-mode", "--plugins", plugins.string(), "--menus"},
                    verilune_.scratch() / "confined.out");
  ASSERT_GT(ConfinedAbi(), 0) << DiagLog();
  for (const std::string& attempt : attempts)
    EXPECT_TRUE(Outcome(confined, attempt).starts_with("refused (")) << attempt << "\n" << confined;
  // Not a console, so the kernel refuses it too; confined the filter does first.
  const std::string notPermitted = std::string("refused (") + std::strerror(EPERM) + ")";
  EXPECT_EQ(Outcome(confined, "call the console's TIOCLINUX"), notPermitted) << confined;

  const std::string free =
      RunOnTerminal(name, {"--plugins", plugins.string(), "--menus"}, verilune_.scratch() / "free.out");
  for (const std::string& attempt : attempts)
    EXPECT_EQ(Outcome(free, attempt), "done") << attempt << "\n" << free;
  EXPECT_NE(Outcome(free, "call the console's TIOCLINUX"), notPermitted) << free;
  EXPECT_FALSE(Outcome(free, "call the console's TIOCLINUX").empty()) << free;
  close(slave);
  close(master);
}

TEST_F(ProtectedModeTest, TheWholeJobConfinedWithALinkToOutsideAndTheReportOpened) {
  // The chosen folder holds one file and a link to a file outside it, which
  // the confined process may not read: it is checked from a temporary copy
  // the broker makes.
  const fs::path folder = verilune_.scratch() / "chosen";
  const fs::path outside = verilune_.scratch() / "elsewhere";
  fs::create_directories(folder);
  fs::create_directories(outside);
  fs::copy_file(InstalledSamples() / "tagged.pdf", folder / "tagged.pdf");
  fs::copy_file(InstalledSamples() / "accessible" / "pdfua-1.pdf", outside / "pdfua-1.pdf");
  fs::create_symlink(outside / "pdfua-1.pdf", folder / "linked.pdf");

  // A stand-in desktop opener that notes what the broker asked it to open.
  const fs::path bin = verilune_.scratch() / "bin";
  const fs::path noted = verilune_.scratch() / "opened.txt";
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << noted.string() << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  testing_support::SetEnv("PATH", bin.string() + ":" + savedPath_);

  const fs::path reports = verilune_.scratch() / "reports";
  fs::create_directories(reports);
  const fs::path csv = reports / "confined.csv";
  const testing_support::CapturedRun run =
      verilune_.Run({"--protected-mode", "--folder", folder.string(), "--csv", csv.string(), "--open"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "CSV export completed successfully!\nProcessing complete.\nFiles processed: 2\nTagged: 2\n"
            "PDF/UA compliant: 1\nPDF/A compliant: 0\nFailed to open: 0\n");
  const std::string report = ReadFile(csv);
  EXPECT_NE(report.find((folder / "linked.pdf").string() + ",Yes,PDF/UA-1,No\r\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find((folder / "tagged.pdf").string() + ",Yes,No,No\r\n"), std::string::npos) << report;

  // The copy is gone again.
  for (const auto& entry : fs::directory_iterator(PrivateTemp()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("VantrelVerilune-")) << entry.path();
  // The report was opened by the broker: the confined host can start nothing.
  EXPECT_EQ(ReadFile(noted), csv.string());
  // The settings reached the store, which only the broker can write.
  uint32_t type = 0;
  std::string stored;
  EXPECT_TRUE(testing_support::GetRawValue(0, u"Software\\Vantrel\\VANTVerilune.INI\\Verilune", u"FolderPath",
                                           &type, &stored));
  const std::string log = DiagLog();
  for (const char* line :
       {"host: confined by Landlock ABI ", "broker: launched VantrelBroker.exe and opened its channel"}) {
    EXPECT_NE(log.find(std::string("]\r\n") + line), std::string::npos) << line << "\n" << log;
  }

  // Unconfined, the link opens where it lies; the report is the same to the byte.
  const fs::path plain = reports / "plain.csv";
  ASSERT_EQ(verilune_.Run({"--folder", folder.string(), "--csv", plain.string()}).exitCode, 0);
  EXPECT_EQ(report, ReadFile(plain));
}

TEST_F(ProtectedModeTest, AReportNamedByALinkIsRefused) {
  // The report's folder holds a link to a file the user keeps elsewhere.
  const fs::path reports = verilune_.scratch() / "reports";
  fs::create_directories(reports);
  const fs::path target = home_ / ".bashrc";
  std::ofstream(target) << "alias ls='ls -F'\n";
  fs::create_symlink(target, reports / "link.csv");
  const std::string sample = (InstalledSamples() / "tagged.pdf").string();

  for (const char* report : {"--csv", "--json", "--html"}) {
    const testing_support::CapturedRun run =
        verilune_.Run({"--protected-mode", sample, report, (reports / "link.csv").string()});
    EXPECT_EQ(run.exitCode, 2) << report;
    EXPECT_EQ(run.err,
              "verilune: the report '" + (reports / "link.csv").string() +
                  "' is a symbolic link, which --protected-mode does not write through: name the file "
                  "itself\nTry 'verilune --help'.\n")
        << report;
    EXPECT_EQ(ReadFile(target), "alias ls='ls -F'\n") << report;
    EXPECT_TRUE(fs::is_symlink(reports / "link.csv")) << report;
  }

  // Unconfined, the user's own link is the user's choice: written through.
  ASSERT_EQ(verilune_.Run({sample, "--csv", (reports / "link.csv").string()}).exitCode, 0);
  EXPECT_TRUE(ReadFile(target).starts_with("File Path,")) << ReadFile(target);
}

// The processes of `parent` that are still alive (a zombie has ended).
std::vector<pid_t> LiveChildren(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadFile(entry.path() / "stat");
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state != 'Z' && state != 'X') children.push_back(std::stoi(name));
  }
  return children;
}

bool Alive(pid_t pid) {
  const std::string stat = ReadFile(fs::path("/proc") / std::to_string(pid) / "stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' &&
         stat[close + 2] != 'X';
}

TEST_F(ProtectedModeTest, TheLauncherAndItsBrokersEndWhenTheHostIsKilled) {
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_SECRET", Secret().string());
  testing_support::SetEnv("VERILUNE_TEST_HOSTILE_LINGER", "1");
  const fs::path plugins = HostilePlugins();
  const fs::path out = verilune_.scratch() / "lingering.out";
  std::vector<std::string> storage{InstalledProgram().string(), "--protected-mode", "--plugins",
                                   plugins.string(), "--menus"};
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t host = 0;
  ASSERT_EQ(posix_spawn(&host, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // The module has its broker and holds the run open.
  for (int i = 0; i < 600 && ReadFile(out).find("lingering\n") == std::string::npos; ++i) usleep(50'000);
  ASSERT_NE(ReadFile(out).find("reach the broker: done\n"), std::string::npos) << ReadFile(out);
  const std::vector<pid_t> launchers = LiveChildren(host);
  ASSERT_EQ(launchers.size(), 1u);
  const std::vector<pid_t> brokers = LiveChildren(launchers[0]);
  ASSERT_FALSE(brokers.empty());

  kill(host, SIGKILL);
  int status = 0;
  waitpid(host, &status, 0);
  std::vector<pid_t> left = brokers;
  left.push_back(launchers[0]);
  // Bounded only so that a failure ends the test; they go at once.
  for (int i = 0; i < 200 && !left.empty(); ++i) {
    std::erase_if(left, [](pid_t pid) { return !Alive(pid); });
    if (!left.empty()) usleep(50'000);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " of the launcher and its brokers outlived the host";
}

TEST_F(ProtectedModeTest, TheRememberedSourceMustBeNamed) {
  // Confined, the folder the dialog remembers could not be read: rather than
  // an empty run reported as done, the run asks for the source.
  const fs::path folder = verilune_.scratch() / "remembered";
  fs::create_directories(folder);
  fs::copy_file(InstalledSamples() / "tagged.pdf", folder / "tagged.pdf");
  const fs::path first = verilune_.scratch() / "first.csv";
  ASSERT_EQ(verilune_.Run({"--folder", folder.string(), "--csv", first.string()}).exitCode, 0);

  const fs::path again = verilune_.scratch() / "again.csv";
  const testing_support::CapturedRun run = verilune_.Run({"--protected-mode", "--csv", again.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "verilune: --protected-mode lets the plug-in read only the source named here: give PATH, --file, "
            "--folder or --active\nTry 'verilune --help'.\n");
  EXPECT_FALSE(fs::exists(again));
}

}  // namespace
}  // namespace e2e
