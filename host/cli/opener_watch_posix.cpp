#include <signal.h>

#include "host/cli/opener_watch.h"

namespace host {
namespace {

volatile sig_atomic_t gFailed = 0;
struct sigaction gPrevious {};

// The child is the plug-in's to reap; its end and status come with the signal.
void OnChildEnded(int, siginfo_t* info, void*) {
  if (info->si_code != CLD_EXITED || info->si_status != 0) gFailed = 1;
}

}  // namespace

OpenerWatch::OpenerWatch() {
  gFailed = 0;
  struct sigaction action {};
  action.sa_sigaction = &OnChildEnded;
  sigemptyset(&action.sa_mask);
  // Calls it interrupts go on; a child that stops is not one that ended.
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &action, &gPrevious);
}

OpenerWatch::~OpenerWatch() {
  sigaction(SIGCHLD, &gPrevious, nullptr);
}

bool OpenerWatch::SawFailure() const {
  return gFailed != 0;
}

}  // namespace host
