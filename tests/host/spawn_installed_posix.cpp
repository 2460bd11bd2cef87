/*
 * Starts the installed program with posix_spawn and returns its pid without waiting, so a test can
 * signal or watch it. The program's path goes first as argv[0]. Standard error goes to errFd, and
 * standard output to outFd or to /dev/null.
 */
#include "tests/host/spawn_installed_posix.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include "tests/host/installed_verilune.h"

namespace e2e {

pid_t SpawnInstalled(std::vector<std::string> args, int errFd, int outFd) {
  args.insert(args.begin(), InstalledProgram().string());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd < 0) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace e2e
