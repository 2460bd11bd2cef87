// Starting the installed program without waiting for it, for the tests that
// signal it or hand it a terminal while it runs.
#ifndef TESTS_HOST_SPAWN_INSTALLED_POSIX_H_
#define TESTS_HOST_SPAWN_INSTALLED_POSIX_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

// Starts the installed program on `args`, standard error to `errFd` and
// standard output to `outFd` (-1: to nothing). Answers its pid, or -1.
pid_t SpawnInstalled(std::vector<std::string> args, int errFd, int outFd = -1);

}  // namespace e2e

#endif  // TESTS_HOST_SPAWN_INSTALLED_POSIX_H_
