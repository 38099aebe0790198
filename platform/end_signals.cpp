#include "platform/end_signals.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cstdint>

#include <initializer_list>

#include "platform/wait_input.h"

namespace platform {

namespace {

volatile sig_atomic_t gEndSignals = 0;

void OnEndSignal(int) {
  gEndSignals = 1;
  WakeWaits();
}

struct TerminalWatch {
  int fd = -1;  // the sysop's terminal; -1 = not watched
  std::int64_t lastLookUs = 0;
};
TerminalWatch watch;

// The wait loop asks thousands of times a second; the terminal is looked
// at once every 10 ms (on the coarse clock, which costs next to nothing).
bool TimeToLook() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const std::int64_t nowUs = static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
  if (nowUs - watch.lastLookUs < 10000) return false;
  watch.lastLookUs = nowUs;
  return true;
}

// A terminal that hung up or failed reports it to every poll, at once: a
// door that went on waiting on it would spin. It sends no SIGHUP when it is
// not the door's controlling terminal, or while a sysop's shell held it.
bool TerminalGone() {
  if (watch.fd < 0 || !TimeToLook()) return false;
  struct pollfd p = {watch.fd, 0, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

}  // namespace

void CatchEndSignals(int terminalFd) {
  gEndSignals = 0;
  watch = TerminalWatch{};
  watch.fd = terminalFd;
  PrepareWakeForSignals();
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

bool EndSignalled() {
  if (gEndSignals == 0 && TerminalGone()) gEndSignals = 1;
  return gEndSignals != 0;
}

}  // namespace platform
