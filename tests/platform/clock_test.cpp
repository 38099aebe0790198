#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/fossil_driver.h"
#include "platform/wait_input.h"
#include "tests/support/fake_line.h"

namespace {

TEST(VirtualClock, StandsStillUntilSleptOrAdvanced) {
  platform::VirtualClock clock;
  clock.Set(1996, 2, 29, 23, 59, 58);
  platform::DateTime t = clock.Now();
  EXPECT_EQ(t.year, 1996);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.weekday, 4);  // a Thursday
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 86398.0);
  clock.SleepMs(2500);  // passes midnight
  t = clock.Now();
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.hundredths, 50);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 0.5);
  EXPECT_EQ(clock.MonotonicMs(), 2500);
  EXPECT_EQ(clock.SleptMs(), 2500);
}

TEST(CurrentClock, IsTheInstalledClockUntilRestored) {
  platform::VirtualClock clock;
  clock.Set(2000, 1, 1, 0, 0, 0);
  platform::InstallClock(&clock);
  EXPECT_EQ(platform::Now().year, 2000);
  platform::SleepMs(60000);
  EXPECT_EQ(platform::Now().minute, 1);
  platform::InstallClock(nullptr);
  EXPECT_GT(platform::Now().year, 2020);
}

// A wait for input under a clock that moves only when slept is a sleep
// that ends, as poll() would, in the millisecond the caller's byte is there
// (or with the whole wait); nothing blocks in poll().
TEST(CurrentClock, AWaitForInputOnTheVirtualClockSleepsUntilInputComes) {
  platform::VirtualClock clock;
  platform::InstallClock(&clock);
  testsupport::FakeLine line;
  platform::InstallFossilDriver(&line);
  line.Type("k", 1200);
  platform::WaitForInput(5000);
  EXPECT_EQ(clock.SleptMs(), 1200);
  platform::WaitForInput(5000);  // the byte is still there
  EXPECT_EQ(clock.SleptMs(), 1200);
  EXPECT_EQ(line.Receive(), 'k');
  platform::WaitForInput(0);  // only a yield
  platform::WaitForInput(300, false);  // a local session's wait never looks at the line
  line.Type("x");
  platform::WaitForInput(300, false);
  EXPECT_EQ(clock.SleptMs(), 1800);
  platform::InstallFossilDriver(nullptr);
  platform::InstallClock(nullptr);
}

}  // namespace
