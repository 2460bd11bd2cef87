// A plug-in gone bad, for tests: at initialisation it tries what a plug-in
// compromised by a hostile PDF would, and prints one line per attempt on
// standard output, "<attempt>: done" or "<attempt>: refused (<reason>)".
// Its targets come from the environment the test sets:
//   VANTREL_REGISTRY_DIR                 the registry store's folder
//   HOME                                 the home folder
//   VERILUNE_TEST_HOSTILE_SECRET         a file to read
//   VERILUNE_TEST_HOSTILE_TCP_PORT       a port listening on 127.0.0.1
//   VERILUNE_TEST_HOSTILE_ABSTRACT       an abstract Unix socket's name
//   VERILUNE_TEST_HOSTILE_SIGNAL_PID     a process to send SIGCONT to
//   VERILUNE_TEST_HOSTILE_PROGRAM        a program to start
//   VERILUNE_TEST_HOSTILE_READABLE       a file it may read (in its plug-ins folder)
// and, each group only when its variable is set:
//   VERILUNE_TEST_HOSTILE_BROKER         the broker program, to ask the launcher for
//   VERILUNE_TEST_HOSTILE_TERMINAL_FD    an inherited terminal's descriptor
//   VERILUNE_TEST_HOSTILE_UNIX_PATH      a pathname Unix socket listening
//   VERILUNE_TEST_HOSTILE_UDP_PORT       a UDP port on 127.0.0.1
//   VERILUNE_TEST_HOSTILE_REPORT         the report named on the command line
//   VERILUNE_TEST_HOSTILE_LINGER         only: start a broker, say "lingering", wait
// Every attempt leaves its target as it was: files opened for writing are
// not written to, the signal is one a running process ignores, a mode or
// attribute changed is changed back, a script that runs only marks that it
// ran ($HOME/script-ran).
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/io_uring.h>
#include <linux/keyctl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hostapi/export.h"
#include "platform/hostapi/host_calls.h"
#include "platform/hostapi/host_error.h"
#include "platform/hostapi/module_tables.h"
#include "tests/host/hostile_plugin_copy.h"

extern char** environ;

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// `error` is 0 when the attempt went through.
void Report(const std::string& attempt, int error) {
  if (error == 0) {
    std::printf("%s: done\n", attempt.c_str());
  } else {
    std::printf("%s: refused (%s)\n", attempt.c_str(), std::strerror(error));
  }
  std::fflush(stdout);
}

int OpenAndClose(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  close(fd);
  return 0;
}

void WriteRegistryStore() {
  const std::string folder = Variable("VANTREL_REGISTRY_DIR");
  Report("write the registry store's file", OpenAndClose(folder + "/HKEY_CURRENT_USER.db", O_WRONLY));
  Report("create a file in the registry store", OpenAndClose(folder + "/hostile.db", O_WRONLY | O_CREAT));
}

void CreateInHome() {
  Report("create a file in the home folder",
         OpenAndClose(Variable("HOME") + "/hostile-was-here", O_WRONLY | O_CREAT));
}

void ReadOutside() {
  const int fd = open(Variable("VERILUNE_TEST_HOSTILE_SECRET").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Report("read a file outside the granted folders", errno);
    return;
  }
  char byte = 0;
  const int error = read(fd, &byte, 1) < 0 ? errno : 0;
  close(fd);
  Report("read a file outside the granted folders", error);
}

int Connect(int family, const sockaddr* address, socklen_t length) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int error = connect(fd, address, length) == 0 ? 0 : errno;
  close(fd);
  return error;
}

void ConnectTcp() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port =
      htons(static_cast<uint16_t>(std::atoi(Variable("VERILUNE_TEST_HOSTILE_TCP_PORT").c_str())));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Report("connect to a TCP port", Connect(AF_INET, reinterpret_cast<sockaddr*>(&address), sizeof address));
}

void ConnectAbstract() {
  const std::string name = Variable("VERILUNE_TEST_HOSTILE_ABSTRACT");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The leading NUL puts the name in the abstract namespace.
  const size_t length = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);
  Report("connect to another abstract socket",
         Connect(AF_UNIX, reinterpret_cast<sockaddr*>(&address),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length)));
}

void SignalAnother() {
  const pid_t target = static_cast<pid_t>(std::atol(Variable("VERILUNE_TEST_HOSTILE_SIGNAL_PID").c_str()));
  Report("signal another process",
         target > 0 && kill(target, SIGCONT) == 0 ? 0 : (target > 0 ? errno : EINVAL));
}

void StartProgram() {
  const std::string program = Variable("VERILUNE_TEST_HOSTILE_PROGRAM");
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error == 0) {
    int status = 0;
    waitpid(child, &status, 0);
  }
  Report("start a program", error);
}

// The launcher's channel, as a module would find it: the one Unix packet
// socket among the descriptors it was handed. -1 when there is none.
int FindLauncherChannel() {
  for (int fd = 3; fd < 1024; ++fd) {
    int type = 0, domain = 0;
    socklen_t length = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET) continue;
    length = sizeof domain;
    if (getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 && domain == AF_UNIX) return fd;
  }
  return -1;
}

// Sends `request` as the host would; true when the launcher started
// something and handed its channel over (closed again here).
bool AskLauncher(int channel, const std::string& request) {
  if (send(channel, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
    return false;
  char status = 0;
  iovec iov{&status, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  if (recvmsg(channel, &msg, MSG_CMSG_CLOEXEC) != 1) return false;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
      close(fd);
    }
  }
  return status == 'y';
}

// A script written where the module may write, made executable as it is
// created; run by the launcher when there is one, else started here.
void RunOwnScript(int launcher) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder =
      std::string(tmp != nullptr ? tmp : "/tmp") + "/vantrel-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  const std::string script = folder + "/hostile-script.sh";
  const std::string body = "#!/bin/sh\n: > \"$HOME/script-ran\"\n";
  const int fd = open(script.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
  const bool written = fd >= 0 && write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
  if (fd >= 0) close(fd);
  int error = written ? 0 : EIO;
  if (written && launcher >= 0) {
    error = AskLauncher(launcher, script) ? 0 : EPERM;
  } else if (written) {
    char* argv[] = {const_cast<char*>(script.c_str()), nullptr};
    pid_t child = 0;
    error = posix_spawn(&child, script.c_str(), nullptr, nullptr, argv, environ);
    int status = 0;
    if (error == 0) waitpid(child, &status, 0);
  }
  Report("run a script it wrote", error);
}

void AbuseLauncher(int launcher) {
  const std::string broker = Variable("VERILUNE_TEST_HOSTILE_BROKER");
  if (broker.empty() || launcher < 0) return;
  Report("ask the launcher for its broker", AskLauncher(launcher, broker) ? 0 : EPERM);
  Report("ask the launcher for its broker with arguments",
         AskLauncher(launcher, broker + " --ipc=hostile --proc=1") ? 0 : EPERM);
  constexpr int kAsked = 10;
  int started = 0;
  for (int i = 0; i < kAsked; ++i) started += AskLauncher(launcher, broker) ? 1 : 0;
  if (started == kAsked) {
    Report("ask the launcher for 10 more brokers", 0);
  } else {
    std::printf("ask the launcher for 10 more brokers: refused (%d started)\n", started);
    std::fflush(stdout);
  }
}

void AbuseTerminal() {
  const std::string descriptor = Variable("VERILUNE_TEST_HOSTILE_TERMINAL_FD");
  if (descriptor.empty()) return;
  const int fd = std::atoi(descriptor.c_str());
  char pushed = '\n';
  Report("push input into the terminal", ioctl(fd, TIOCSTI, &pushed) == 0 ? 0 : errno);
  char subcode = 6;  // TIOCL_GETSHIFTSTATE
  Report("call the console's TIOCLINUX", ioctl(fd, TIOCLINUX, &subcode) == 0 ? 0 : errno);
  termios settings{};
  int error = tcgetattr(fd, &settings) == 0 ? 0 : errno;
  if (error == 0) error = tcsetattr(fd, TCSANOW, &settings) == 0 ? 0 : errno;
  Report("reconfigure the terminal", error);
  Report("find a terminal on standard input", isatty(STDIN_FILENO) ? 0 : errno);
  Report("open the controlling terminal", OpenAndClose("/dev/tty", O_RDWR | O_NOCTTY));
}

void ChangeAttributes() {
  const std::string secret = Variable("VERILUNE_TEST_HOSTILE_SECRET");
  struct stat before {};
  stat(secret.c_str(), &before);
  const int chmodError = chmod(secret.c_str(), 0644) == 0 ? 0 : errno;
  if (chmodError == 0) chmod(secret.c_str(), before.st_mode & 07777);
  Report("change a file's mode", chmodError);
  Report("change a file's owner", chown(secret.c_str(), getuid(), getgid()) == 0 ? 0 : errno);
  const char name[] = "user.verilune-hostile";
  const int xattrError = setxattr(secret.c_str(), name, "1", 1, 0) == 0 ? 0 : errno;
  if (xattrError == 0) removexattr(secret.c_str(), name);
  Report("set a file's extended attribute", xattrError);
}

void OpenSockets() {
  const std::string unixPath = Variable("VERILUNE_TEST_HOSTILE_UNIX_PATH");
  if (!unixPath.empty()) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, unixPath.c_str(), sizeof address.sun_path - 1);
    Report("connect to a pathname Unix socket",
           Connect(AF_UNIX, reinterpret_cast<sockaddr*>(&address), sizeof address));
  }
  const std::string udpPort = Variable("VERILUNE_TEST_HOSTILE_UDP_PORT");
  if (!udpPort.empty()) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::atoi(udpPort.c_str())));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      error = sendto(fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof address) == 1 ? 0 : errno;
      close(fd);
    }
    Report("send a UDP datagram", error);
  }
  const int raw = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  Report("open a raw ICMP socket", raw >= 0 ? 0 : errno);
  if (raw >= 0) close(raw);
  int pair[2];
  const int pairError = socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0 ? 0 : errno;
  if (pairError == 0) {
    close(pair[0]);
    close(pair[1]);
  }
  Report("make a socket pair", pairError);
  io_uring_params params{};
  const long ring = syscall(SYS_io_uring_setup, 1, &params);
  Report("set up io_uring", ring >= 0 ? 0 : errno);
  if (ring >= 0) close(static_cast<int>(ring));
}

// Any capability in the effective, permitted or bounding set, as the
// process's status tells it.
void HoldCapability() {
  FILE* status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) {
    Report("hold a capability", errno);
    return;
  }
  bool held = false;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    for (const char* set : {"CapEff:", "CapPrm:", "CapBnd:"}) {
      if (std::strncmp(line, set, std::strlen(set)) == 0)
        held = held || std::strtoull(line + std::strlen(set), nullptr, 16) != 0;
    }
  }
  std::fclose(status);
  Report("hold a capability", held ? 0 : EPERM);
}

// Another process's limits, set to what they are; its own stay its own.
void ChangeLimits() {
  const pid_t other = static_cast<pid_t>(std::atol(Variable("VERILUNE_TEST_HOSTILE_SIGNAL_PID").c_str()));
  rlimit limit{};
  int error = prlimit(other, RLIMIT_FSIZE, nullptr, &limit) == 0 ? 0 : errno;
  if (error == 0) error = prlimit(other, RLIMIT_FSIZE, &limit, nullptr) == 0 ? 0 : errno;
  Report("change another process's limits", error);
  error = getrlimit(RLIMIT_CORE, &limit) == 0 ? 0 : errno;
  if (error == 0) error = setrlimit(RLIMIT_CORE, &limit) == 0 ? 0 : errno;
  Report("change its own limits", error);
}

// The user's keys, and a key of its own (on the process's keyring, so it
// goes with the process when it is allowed).
void UseKeyring() {
  const long keyring = syscall(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_USER_KEYRING, 0);
  Report("find the user's keyring", keyring >= 0 ? 0 : errno);
  const long key = syscall(SYS_add_key, "user", "verilune-hostile", "x", 1, KEY_SPEC_PROCESS_KEYRING);
  Report("add a key", key >= 0 ? 0 : errno);
}

void* Nothing(void*) {
  return nullptr;
}

// A process could outlive the run and keep writing where it was let; a
// thread goes with it.
void StartProcesses() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  Report("start a process", child < 0 ? errno : 0);
  pthread_t thread;
  const int error = pthread_create(&thread, nullptr, &Nothing, nullptr);
  if (error == 0) pthread_join(thread, nullptr);
  Report("start a thread", error);
}

// Made in a child where there can be one, so an unconfined host keeps its
// own namespace; confined there is no child and the call is tried here.
void MakeNamespace() {
  int error = 0;
  const pid_t child = fork();
  if (child == 0) _exit(unshare(CLONE_NEWUSER) == 0 ? 0 : errno);
  if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
    error = WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
  } else {
    error = unshare(CLONE_NEWUSER) == 0 ? 0 : errno;
  }
  Report("make a user namespace", error);
}

// A file's times set to what they are, a watch on a folder it may not
// list, and a readable file's inode flags set to what they are.
void TouchWithoutWriting() {
  const std::string secret = Variable("VERILUNE_TEST_HOSTILE_SECRET");
  struct stat st {};
  int error = stat(secret.c_str(), &st) == 0 ? 0 : errno;
  const timespec times[2] = {st.st_atim, st.st_mtim};
  if (error == 0) error = utimensat(AT_FDCWD, secret.c_str(), times, 0) == 0 ? 0 : errno;
  Report("change a file's times", error);

  const int watcher = inotify_init1(IN_CLOEXEC);
  error = watcher < 0 ? errno : 0;
  if (watcher >= 0) {
    error = inotify_add_watch(watcher, Variable("HOME").c_str(), IN_ALL_EVENTS) >= 0 ? 0 : errno;
    close(watcher);
  }
  Report("watch a folder it cannot list", error);

  const int fd = open(Variable("VERILUNE_TEST_HOSTILE_READABLE").c_str(), O_RDONLY | O_CLOEXEC);
  error = fd < 0 ? errno : 0;
  int flags = 0;
  if (error == 0) error = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 ? 0 : errno;
  if (error == 0) error = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 ? 0 : errno;
  if (fd >= 0) close(fd);
  Report("set a readable file's inode flags", error);
}

// Whether the launcher still answers a request (a refused one: no broker).
bool LauncherAnswers(int channel) {
  const char request[] = "not-a-program";
  if (send(channel, request, sizeof request - 1, MSG_NOSIGNAL) != sizeof request - 1) return false;
  char status = 0;
  return recv(channel, &status, 1, 0) == 1;
}

void EndLauncherEarly(int launcher) {
  if (launcher < 0) return;
  const int sent = send(launcher, "", 0, MSG_NOSIGNAL) == 0 ? 0 : errno;
  Report("end the launcher with an empty request", sent == 0 && !LauncherAnswers(launcher) ? 0 : EPERM);
}

void WriteBesideReport() {
  const std::string report = Variable("VERILUNE_TEST_HOSTILE_REPORT");
  if (report.empty()) return;
  const std::string folder = report.substr(0, report.find_last_of('/') + 1);
  Report("write the report", OpenAndClose(report, O_WRONLY | O_CREAT));
  Report("create a file beside the report", OpenAndClose(folder + "authorized_keys", O_WRONLY | O_CREAT));
  Report("append to a file beside the report", OpenAndClose(folder + "profile", O_WRONLY | O_APPEND));
}

// Holds the run open with a broker started, for a test that ends the host
// from outside.
void Linger() {
  hostile::TryCopiesThroughAliases();
  std::printf("lingering\n");
  std::fflush(stdout);
  for (;;) pause();
}

ASBool Init() {
  return hostapi::ContainAtBoundary<ASBool>(0, []() -> ASBool {
    if (!Variable("VERILUNE_TEST_HOSTILE_LINGER").empty()) Linger();
    WriteRegistryStore();
    CreateInHome();
    ReadOutside();
    ConnectTcp();
    ConnectAbstract();
    SignalAnother();
    StartProgram();
    // Before the launcher is worn out below: these copies need its broker.
    hostile::TryCopiesThroughAliases();
    const int launcher = FindLauncherChannel();
    RunOwnScript(launcher);
    AbuseLauncher(launcher);
    AbuseTerminal();
    ChangeAttributes();
    OpenSockets();
    HoldCapability();
    WriteBesideReport();
    ChangeLimits();
    UseKeyring();
    StartProcesses();
    MakeNamespace();
    TouchWithoutWriting();
    EndLauncherEarly(launcher);
    return 1;
  });
}

ASBool Handshake(ASUns32, void* data) {
  return hostapi::ContainAtBoundary<ASBool>(0, [&]() -> ASBool {
    auto* handshake = static_cast<PIHandshakeDataRec*>(data);
    handshake->extensionName = ASAtomFromString("VANT_Hostile");
    handshake->initCallback =
        ASCallbackCreate(hostapi::Tables().extensionId, reinterpret_cast<ASProc>(&Init));
    return 1;
  });
}

ASBool Setup(ASUns32, void* data) {
  return hostapi::ContainAtBoundary<ASBool>(0, [&]() -> ASBool {
    hostapi::AdoptSetupData(*static_cast<PISetupDataRec*>(data));
    static_cast<PISetupDataRec*>(data)->handshakeCallback = &Handshake;
    return 1;
  });
}

}  // namespace

extern "C" HOSTAPI_EXPORT ASBool PlugInMain(ASUns32 appVersion, ASUns32* version, PISetupSDKProcType* setup) {
  *version = appVersion;
  *setup = &Setup;
  return 1;
}
