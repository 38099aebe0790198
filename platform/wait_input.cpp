#include "platform/wait_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/console_viewer.h"
#include "platform/fossil_driver.h"
#include "platform/local_keyboard.h"

namespace platform {

namespace {

struct WaitReports {
  std::vector<int> readable;  // what the last poll() found
};

WaitReports reports;

// The signal handlers' pipe: read end, write end.
int gWakeFds[2] = {-1, -1};

void DrainWakes() {
  char bytes[64];
  while (gWakeFds[0] >= 0 && read(gWakeFds[0], bytes, sizeof bytes) > 0) {
  }
}

std::vector<struct pollfd> WaitedFds(bool withLine) {
  std::vector<struct pollfd> fds;
  int lineFd = withLine ? TheFossilDriver().InputFd() : -1;
  if (lineFd >= 0) fds.push_back({lineFd, POLLIN | POLLRDHUP, 0});
  std::vector<int> keyFds = ViewerKeyFds();
  keyFds.push_back(LocalKeyboardFd());
  for (int keyFd : keyFds)
    if (keyFd >= 0 && keyFd != lineFd) fds.push_back({keyFd, POLLIN, 0});
  return fds;
}

void Report(const std::vector<struct pollfd>& fds) {
  reports.readable.clear();
  for (const struct pollfd& p : fds)
    if (p.revents != 0) reports.readable.push_back(p.fd);
}

// A test clock moves only when the door sleeps: the wait sleeps a
// millisecond at a time and ends in the one where input is there. A line
// without a descriptor (a test's) is asked for its status instead.
void VirtualWait(int maxMs, bool withLine) {
  const bool askLine = withLine && TheFossilDriver().InputFd() < 0;
  // The descriptors change only when the door acts on one, after the wait.
  std::vector<struct pollfd> fds = WaitedFds(withLine);
  for (int slept = 0; slept < maxMs; ++slept) {
    if ((askLine && TheFossilDriver().Status().DataReady) || LocalKeyPressed()) return;
    for (struct pollfd& p : fds) p.revents = 0;
    if (!fds.empty() && poll(fds.data(), fds.size(), 0) > 0) {
      Report(fds);
      return;
    }
    CurrentClock().SleepMs(1);
  }
}

}  // namespace

void WaitForInput(int maxMs, bool withLine) {
  if (maxMs <= 0) {
    // Nothing on Linux waits for the slice; another runnable process may
    // still have the processor for a moment.
    if (CurrentClock().RunsOnItsOwn()) sched_yield();
    return;
  }
  if (!CurrentClock().RunsOnItsOwn()) {
    VirtualWait(maxMs, withLine);
    return;
  }
  std::vector<struct pollfd> fds = WaitedFds(withLine);
  if (gWakeFds[0] >= 0) fds.push_back({gWakeFds[0], POLLIN, 0});
  reports.readable.clear();
  if (poll(fds.data(), fds.size(), maxMs) > 0) Report(fds);
  if (TakeInputReport(gWakeFds[0])) DrainWakes();
}

void PrepareWakeForSignals() {
  if (gWakeFds[0] < 0 && pipe2(gWakeFds, O_NONBLOCK | O_CLOEXEC) != 0) gWakeFds[0] = gWakeFds[1] = -1;
}

void WakeWaits() {
  if (gWakeFds[1] < 0) return;
  const int saved = errno;
  (void)!write(gWakeFds[1], "s", 1);
  errno = saved;
}

bool TakeInputReport(int fd) {
  auto it = std::find(reports.readable.begin(), reports.readable.end(), fd);
  if (it == reports.readable.end()) return false;
  reports.readable.erase(it);
  return true;
}

}  // namespace platform
