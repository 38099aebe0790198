// The sysop's shell: $SHELL (else /bin/sh) run on a terminal the sysop
// sits at, in a process group of its own that owns the terminal while it
// runs, so Ctrl-C or Ctrl-Z there reach the shell and never the door.
#pragma once

#include <string>

#include "platform/console_viewer.h"

namespace platform {

// The shell program: $SHELL when set, otherwise /bin/sh.
std::string SysopShellProgram();

// Runs the shell with inFd/outFd as its standard input and output (and
// error) and waits for it to end. NotEnoughMemory when no process could be
// made for lack of memory, Failed when the program could not be started.
ShellOutcome RunShellOnTerminal(int inFd, int outFd);

}  // namespace platform
