#include "platform/wait_input.h"

#include <poll.h>

#include "platform/clock.h"
#include "platform/fossil_driver.h"
#include "platform/local_keyboard.h"

namespace platform {

void WaitForInput(int maxMs) {
  if (maxMs <= 0) return;
  if (dynamic_cast<RealClock*>(&CurrentClock()) == nullptr) {
    CurrentClock().SleepMs(maxMs);
    return;
  }
  struct pollfd fds[2];
  int count = 0;
  int lineFd = TheFossilDriver().InputFd();
  if (lineFd >= 0) fds[count++] = {lineFd, POLLIN | POLLRDHUP, 0};
  int keyFd = LocalKeyboardFd();
  if (keyFd >= 0 && keyFd != lineFd) fds[count++] = {keyFd, POLLIN, 0};
  poll(fds, count, maxMs);
}

}  // namespace platform
