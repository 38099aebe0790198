#include "platform/stdin_keyboard.h"

#include <termios.h>
#include <unistd.h>

#include "platform/local_keyboard.h"

namespace platform {

namespace {
struct StdinKeyboard {
  bool changed = false;
  struct termios saved {};
};
StdinKeyboard stdinKeyboard;
}  // namespace

void StdinKeyboardStart() {
  if (::isatty(0) && ::tcgetattr(0, &stdinKeyboard.saved) == 0) {
    struct termios keys = stdinKeyboard.saved;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    stdinKeyboard.changed = ::tcsetattr(0, TCSANOW, &keys) == 0;
  }
  LocalKeyboardAttach(0);
}

void StdinKeyboardStop() {
  LocalKeyboardDetach();
  if (stdinKeyboard.changed) ::tcsetattr(0, TCSANOW, &stdinKeyboard.saved);
  stdinKeyboard.changed = false;
}

}  // namespace platform
