// The sysop's terminal as it was before the local screen took it over, so a
// crash report can hand it back in a usable state. Restoring uses only
// async-signal-safe calls and may run inside a signal handler.
#pragma once

namespace platform {

void RememberTerminal(int inFd, int outFd);  // before the presenter changes it
void ForgetTerminal();          // the presenter gave the terminal back itself
void RestoreTerminalNow();      // settings, main screen, visible cursor

}  // namespace platform
