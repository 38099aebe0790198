// Archivers and transfer protocols run as child programs through the
// command interpreter ($COMSPEC -c, else /bin/sh -c). A protocol gets the
// caller's line: the door sends what is queued, lets go of the line and
// the list while the child runs, and takes both back afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "platform/child_process.h"

namespace exporting {

struct ProgramRun {
  int StartError = 0;   // 0 = the child ran; 2, 3, 8 have texts of their own
  int ExitStatus = 0;   // return code; high byte 1 Ctrl-C (SIGINT), 2 another signal
};

// Runs the command and waits. Without a line the child's standard input
// and output are /dev/null. A shell that could not find the program
// (status 127 while the command's program is nowhere to be found) counts
// as start error 2, one that could not run it (126) as 5, so the caller is
// told the program is missing rather than given a bare exit code; a
// program that was found and exited 127 keeps its exit status. The time
// the child ran is no caller inactivity.
ProgramRun RunProgram(const std::string& command, const platform::ChildLine& line = {});

// The template with its macros filled in (either case): *P the port
// number, *B the speed (LockedBaud, else the caller's), then the file
// macro by the value. Letter case is kept: Linux names depend on it. The
// value is quoted for where it stands: as one shell word outside quotes,
// escaped for the template's own quotes inside '...' or "...".
std::string ProtocolCommand(const std::string& templ, const std::string& macro,
                            const std::string& value);

// Runs a transfer protocol: the list and the protocol table are released,
// the line is handed to the child, and afterwards the line, the local
// screen, the list (with an active search view) and the protocols come back.
ProgramRun RunProtocol(const std::string& templ, const std::string& macro, const std::string& value);

std::string ProtocolStartErrorText(int startError);

// After a transfer: asks the caller's terminal for its cursor position up
// to five times until it answers, and throws the answers away.
void WaitForTerminal();

// A value for a shell command line: kept as it is when it holds only
// characters the shell takes literally, otherwise single-quoted.
std::string ShellWord(const std::string& value);

}  // namespace exporting
