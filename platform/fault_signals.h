// Crash signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) cannot be turned into a
// thrown run-time fault: the handler may not unwind. Instead it does the
// fault report's essentials itself with async-signal-safe calls only:
// removes the in-use flag, writes the "Runtime Error (" screen to the
// caller's line, appends the log line, and ends the process with exit
// code 0. Codes: 216 for a memory fault, 200 for an arithmetic one.
#pragma once

#include <string>

namespace platform {

struct FaultSignalSetup {
  std::string InUseFlagPath;  // removed; empty = none
  std::string InUseFlagBytes;  // ...only while it still holds these bytes (empty = always)
  int InUseFlagFd = -1;        // the flag held open; its lock at InUseLockByte is taken first
  long InUseLockByte = 0;
  std::string LogPath;        // appended to; empty = no log line
  int LineFd = 1;             // the caller's line
};

// Installs the handlers, or replaces the setup of installed ones.
void InstallFaultSignals(const FaultSignalSetup& setup);
// Back to the default actions (a test process must crash visibly).
void RemoveFaultSignals();

}  // namespace platform
