// The viewers attached to the console model: each shows the 80x25 screen
// somewhere a sysop can see it and may bring the sysop's keys back. The
// ncursesw presenter on the sysop's terminal is one; a spy viewer of a
// remote session is another. The door draws only on the model and never
// knows which viewers are attached.
#pragma once

#include <vector>

namespace platform {

// How a sysop's shell at a viewer went.
enum class ShellOutcome { Ran, NoTerminal, NotEnoughMemory, Failed };

class ConsoleViewer {
 public:
  virtual ~ConsoleViewer() = default;
  // Brings the viewer's picture up to date with the console model.
  virtual void Refresh() = 0;
  // The descriptor that becomes readable when the viewer has keys for the
  // door; -1 when it has none (any more).
  virtual int KeyFd() const = 0;
  // Moves the keys the viewer has received into the local keyboard,
  // without waiting.
  virtual void TakeKeys() = 0;
  // Runs the sysop's shell on the terminal where this viewer's sysop sits
  // and returns when it ends; NoTerminal when the viewer has none.
  virtual ShellOutcome RunShell() { return ShellOutcome::NoTerminal; }
  // False for a viewer that only waits for others to come (a listening
  // socket): nobody sees the console through it.
  virtual bool ShowsConsole() const { return true; }
};

// A viewer is attached at most once; detaching one that is not attached
// does nothing.
void AttachViewer(ConsoleViewer* viewer);
void DetachViewer(ConsoleViewer* viewer);
bool ViewerAttached(const ConsoleViewer* viewer);

// Every attached viewer refreshes; the door calls this whenever it waits.
void RefreshViewers();
// Every attached viewer hands over the keys it has received.
void TakeViewerKeys();
// Whether an attached viewer shows the console to someone, so that what
// changes on it only by the clock (the status line's) is worth redrawing.
bool ConsoleWatched();
// The key descriptors of the attached viewers that still offer keys.
std::vector<int> ViewerKeyFds();
// The shell at the first viewer that can host one; NoTerminal when none can.
ShellOutcome RunShellAtViewer();

}  // namespace platform
