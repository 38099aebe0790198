#include "platform/stdin_keyboard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/local_keyboard.h"

namespace platform {

namespace {

// The signals that end a program from its terminal or from outside; each
// would leave the terminal without echo unless its settings come back first.
constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

struct StdinKeyboard {
  bool changed = false;
  struct termios saved {};
  struct sigaction previous[kEndingSignalCount] {};
};
StdinKeyboard stdinKeyboard;

// Puts the terminal back and lets the signal end the program as it would
// have (tcsetattr may be called in a signal handler).
void RestoreAndEnd(int signal) {
  ::tcsetattr(0, TCSANOW, &stdinKeyboard.saved);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void CatchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = RestoreAndEnd;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kEndingSignalCount; ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &stdinKeyboard.previous[i]);
    // A signal the caller chose to ignore stays ignored.
    if (stdinKeyboard.previous[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void ReleaseEndingSignals() {
  for (int i = 0; i < kEndingSignalCount; ++i)
    ::sigaction(kEndingSignals[i], &stdinKeyboard.previous[i], nullptr);
}

}  // namespace

void StdinKeyboardStart() {
  if (::isatty(0) && ::tcgetattr(0, &stdinKeyboard.saved) == 0) {
    struct termios keys = stdinKeyboard.saved;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    CatchEndingSignals();
    stdinKeyboard.changed = ::tcsetattr(0, TCSANOW, &keys) == 0;
    if (!stdinKeyboard.changed) ReleaseEndingSignals();
  }
  LocalKeyboardAttach(0);
}

void StdinKeyboardStop() {
  LocalKeyboardDetach();
  if (stdinKeyboard.changed) {
    ::tcsetattr(0, TCSANOW, &stdinKeyboard.saved);
    ReleaseEndingSignals();
  }
  stdinKeyboard.changed = false;
}

}  // namespace platform
