// The report of an internal run-time fault: instead of a bare crash the
// caller sees "Runtime Error (" with the code and its message, the log gets
// the fault, INUSE.FLG is removed and the program ends with exit code 0.
#pragma once

#include <string>

namespace session {

// The message for a fault code; a code without one gives the code itself.
std::string FaultMessage(int code);

// What the report shows as the fault's address.
std::string FaultAddress();

// The exit procedure: reports a pending fault and clears it; does nothing
// when no fault is pending. Safe to run more than once.
void ReportRunFault();

// Installs ReportRunFault at the end of the exit chain and the report of
// a crash signal (see platform/fault_signals.h).
void InstallFaultHandler();
// Points the crash-signal report at this session's files; again once the
// configuration is known (a disabled log gets no line) and once the session
// holds the in-use flag.
void ArmFaultSignals();

}  // namespace session
