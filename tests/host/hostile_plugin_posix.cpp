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
// Every attempt leaves its target as it was: files opened for writing are
// not written to, the signal is one a running process ignores.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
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

ASBool Init() {
  return hostapi::ContainAtBoundary<ASBool>(0, []() -> ASBool {
    WriteRegistryStore();
    CreateInHome();
    ReadOutside();
    ConnectTcp();
    ConnectAbstract();
    SignalAnother();
    StartProgram();
    hostile::TryCopiesThroughAliases();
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
