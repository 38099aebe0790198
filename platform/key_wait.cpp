#include "platform/key_wait.h"

#include "platform/clock.h"
#include "platform/console_viewer.h"
#include "platform/local_keyboard.h"

namespace platform {

int WaitLocalKey() {
  for (;;) {
    if (LocalKeyPressed()) return LocalReadKey();
    if (LocalKeyboardFd() < 0 && ViewerKeyFds().empty()) return -1;
    RefreshViewers();
    SleepMs(10);
  }
}

}  // namespace platform
