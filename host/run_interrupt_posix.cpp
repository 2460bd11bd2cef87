/*
 * Installs POSIX signal handlers that either end the process at once or, while deferring is on,
 * only record the first interrupt's exit status for the run loop to poll.
 */
#include "host/run_interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace host {
namespace {

// Shared with the handler. Both are sig_atomic_t so the handler can read and write them without
// tearing.
volatile sig_atomic_t gDeferred = 0;
volatile sig_atomic_t gPending = 0;

// Only async-signal-safe calls here: write and _exit.
void OnInterrupt(int signal) {
  // The shell convention status: SIGINT (2) gives 130, and SIGTERM (15) gives 143.
  const int status = 128 + signal;
  // A pending status is kept only once. A second interrupt falls through and ends the process.
  if (gDeferred != 0 && gPending == 0) {
    gPending = status;
    return;
  }
  static const char kMessage[] = "verilune: interrupted\n";
  ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
  (void)ignored;
  _exit(status);
}

}  // namespace

void InstallInterruptHandlers() {
  // Both signals are masked while either handler runs, so two arrivals cannot both find gPending
  // zero and race on it.
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  // Interrupted system calls go on: the run stops only between files.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void DeferInterrupts(bool on) {
  gDeferred = on ? 1 : 0;
}

int PendingInterrupt() {
  return gPending;
}

void EndProcessNow(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

}  // namespace host
