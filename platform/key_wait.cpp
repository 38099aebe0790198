#include "platform/key_wait.h"

#include "platform/clock.h"
#include "platform/console_presenter.h"
#include "platform/local_keyboard.h"

namespace platform {

int WaitLocalKey() {
  for (;;) {
    if (LocalKeyPressed()) return LocalReadKey();
    if (LocalKeyboardFd() < 0) return -1;
    PresenterRefresh();
    SleepMs(10);
  }
}

}  // namespace platform
