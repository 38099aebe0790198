#include "platform/end_signals.h"

#include <signal.h>

#include <initializer_list>

#include "platform/wait_input.h"

namespace platform {

namespace {

volatile sig_atomic_t gEndSignals = 0;

void OnEndSignal(int) {
  gEndSignals = 1;
  WakeWaits();
}

}  // namespace

void CatchEndSignals() {
  gEndSignals = 0;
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

bool EndSignalled() { return gEndSignals != 0; }

}  // namespace platform
