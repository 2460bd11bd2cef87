// Ctrl-C and termination requests during a run. Between the files of a
// folder batch the command line stops the run itself, with the rows written
// so far complete; anywhere else the process ends at once.
#ifndef HOST_RUN_INTERRUPT_H_
#define HOST_RUN_INTERRUPT_H_

namespace host {

// Installs the handlers for SIGINT and SIGTERM (POSIX), Ctrl-C and
// Ctrl-Break (Windows console). Until deferring is turned on, an interrupt
// prints "verilune: interrupted" and ends the process with its status.
void InstallInterruptHandlers();

// While on, an interrupt is only noted, for PendingInterrupt to pick up; a
// second one still ends the process at once.
void DeferInterrupts(bool on);

// The exit status a noted interrupt asks for (130 for SIGINT, Ctrl-C and
// Ctrl-Break; 143 for SIGTERM), or 0 when none came.
int PendingInterrupt();

// Flushes the standard streams and ends the process with `status`, without
// unwinding: the plug-in's frames below stay as they are.
[[noreturn]] void EndProcessNow(int status);

}  // namespace host

#endif  // HOST_RUN_INTERRUPT_H_
