// Shows the virtual console on the sysop's terminal with ncursesw, CP437
// drawn as Unicode. Only the cells that changed since the last refresh are
// drawn. It runs only in a local session, where the door's own standard
// input/output is the sysop's terminal; in a remote session that is the
// caller's line and nothing may be drawn on it.
#pragma once

namespace platform {

// Takes over the terminal on inFd/outFd (raw keys, no echo) and attaches it
// as a viewer of the console (console_viewer.h) whose keys are the local
// keyboard's. False when the descriptors are not a terminal or
// curses cannot start; the console model then runs alone.
bool PresenterStart(int inFd, int outFd);
bool PresenterActive();
// Draws what changed; the door reaches it through RefreshViewers whenever
// it waits for input.
void PresenterRefresh();
// Gives the terminal back and leaves the last screen's text on it, as a DOS
// program left its screen behind.
void PresenterStop();

}  // namespace platform
