// Stands in for a system library planted in the folder a program is started
// from: if a loader ever takes it, it leaves a mark in that folder.
#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void LeaveMark() {
  const int fd = open("planted-library-ran", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

}  // namespace
