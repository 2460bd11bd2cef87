#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/diag/diag_platform.h"

namespace sandboxdiag::os {
namespace {

pthread_mutex_t gLock = PTHREAD_MUTEX_INITIALIZER;

// The user's home folder from the password database, so the environment
// cannot point the fallback somewhere shared.
std::string HomeFolder() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> scratch(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) != 0 || found == nullptr)
    return {};
  return found->pw_dir != nullptr ? found->pw_dir : "";
}

}  // namespace

// Windows falls back to the root of drive C:. Here the fallback is the
// user's own home folder, never a fixed name in a shared one.
const char* FallbackLogPath() {
  static const std::string path = [] {
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/VantrelSandboxDiag.log";
  }();
  return path.c_str();
}

LocalTime Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
          static_cast<unsigned>(local.tm_sec), static_cast<unsigned>(now.tv_nsec / 1000000)};
}

// Never follows a link and writes only to a regular file of this user, so
// nobody else can redirect the log or have it appended to their file.
void AppendToFile(const char* path, const char* data, size_t length) {
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return;
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
    const ssize_t ignored = write(fd, data, length);
    (void)ignored;
  }
  close(fd);
}

void InitLock() {}
void Lock() {
  pthread_mutex_lock(&gLock);
}
void Unlock() {
  pthread_mutex_unlock(&gLock);
}

}  // namespace sandboxdiag::os
