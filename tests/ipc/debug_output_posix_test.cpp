// Debug lines go to standard error; one nobody reads must not stop the broker.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "ipc/debug_output.h"

namespace {

// Runs `body` in a child process; true when it ended normally within `limit`.
template <typename Body>
bool FinishesWithin(std::chrono::seconds limit, Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DebugOutputPosixTest, AFullStandardErrorDropsLinesInsteadOfBlocking) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Fill the pipe, then leave it blocking as a real standard error is.
  ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  const std::string chunk(4096, 'x');
  while (write(ends[1], chunk.data(), chunk.size()) > 0) {
  }
  ASSERT_EQ(fcntl(ends[1], F_SETFL, 0), 0);

  EXPECT_TRUE(FinishesWithin(std::chrono::seconds(20), [&] {
    setenv("VANTREL_DEBUG_OUTPUT", "1", 1);
    dup2(ends[1], STDERR_FILENO);
    for (int i = 0; i < 1000; ++i) ipc::DebugOutput("[VantrelBroker] copy tree denied\n");
  }));

  // With room again, lines arrive whole.
  std::string drained(1 << 20, '\0');
  ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  while (read(ends[0], drained.data(), drained.size()) > 0) {
  }
  EXPECT_TRUE(FinishesWithin(std::chrono::seconds(20), [&] {
    setenv("VANTREL_DEBUG_OUTPUT", "1", 1);
    dup2(ends[1], STDERR_FILENO);
    ipc::DebugOutput("[VantrelBroker] request threw; reported as failed\n");
  }));
  char line[128] = {};
  const ssize_t got = read(ends[0], line, sizeof line - 1);
  EXPECT_EQ(std::string(line, got > 0 ? static_cast<size_t>(got) : 0),
            "[VantrelBroker] request threw; reported as failed\n");
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
