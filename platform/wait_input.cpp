#include "platform/wait_input.h"

#include <poll.h>

#include <vector>

#include "platform/clock.h"
#include "platform/console_viewer.h"
#include "platform/fossil_driver.h"
#include "platform/local_keyboard.h"

namespace platform {

void WaitForInput(int maxMs) {
  if (maxMs <= 0) return;
  if (!CurrentClock().RunsOnItsOwn()) {
    CurrentClock().SleepMs(maxMs);
    return;
  }
  std::vector<struct pollfd> fds;
  int lineFd = TheFossilDriver().InputFd();
  if (lineFd >= 0) fds.push_back({lineFd, POLLIN | POLLRDHUP, 0});
  std::vector<int> keyFds = ViewerKeyFds();
  keyFds.push_back(LocalKeyboardFd());
  for (int keyFd : keyFds)
    if (keyFd >= 0 && keyFd != lineFd) fds.push_back({keyFd, POLLIN, 0});
  poll(fds.data(), fds.size(), maxMs);
}

}  // namespace platform
