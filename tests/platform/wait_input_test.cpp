// The wait for input on the real clock: it ends for a signal that ends the
// session even when the signal came just before the wait began.
#include "platform/wait_input.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <initializer_list>

#include "platform/clock.h"
#include "platform/end_signals.h"

namespace {

double WaitedMs(int maxMs) {
  auto start = std::chrono::steady_clock::now();
  platform::WaitForInput(maxMs, false);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST(WaitInputTest, AnEndSignalJustBeforeTheWaitEndsItAtOnce) {
  platform::InstallClock(nullptr);
  struct sigaction previous[3];
  const int signals[3] = {SIGTERM, SIGHUP, SIGINT};
  for (int i = 0; i < 3; ++i) ::sigaction(signals[i], nullptr, &previous[i]);
  platform::CatchEndSignals();
  ::raise(SIGTERM);  // handled before the wait begins: no poll() sees it come
  EXPECT_LT(WaitedMs(20000), 10000.0);
  EXPECT_TRUE(platform::EndSignalled());
  EXPECT_GE(WaitedMs(60), 40.0);  // the signal's wake is used up
  platform::CatchEndSignals();     // the flag clear again for the tests after
  for (int i = 0; i < 3; ++i) ::sigaction(signals[i], &previous[i], nullptr);
  EXPECT_FALSE(platform::EndSignalled());
}

}  // namespace
