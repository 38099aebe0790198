#include "platform/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {
struct SavedTerminal {
  int fd = -1;
  int outFd = -1;
  struct termios settings;
};
SavedTerminal saved;
}  // namespace

void RememberTerminal(int inFd, int outFd) {
  if (tcgetattr(inFd, &saved.settings) == 0) {
    saved.fd = inFd;
    saved.outFd = outFd;
  }
}

void ForgetTerminal() { saved.fd = -1; }

void RestoreTerminalNow() {
  if (saved.fd < 0) return;
  tcsetattr(saved.fd, TCSANOW, &saved.settings);
  // Leave curses' alternate screen and show the cursor again.
  static const char kReset[] = "\x1b[?1049l\x1b[?25h\x1b[0m\r\n";
  ssize_t ignored = ::write(saved.outFd, kReset, sizeof kReset - 1);
  (void)ignored;
  saved.fd = -1;
}

}  // namespace platform
