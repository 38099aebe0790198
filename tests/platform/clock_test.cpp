#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/wait_input.h"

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
// of the whole wait: the test clock advances and nothing blocks in poll().
TEST(CurrentClock, AWaitForInputOnTheVirtualClockIsASleep) {
  platform::VirtualClock clock;
  platform::InstallClock(&clock);
  platform::WaitForInput(5000);
  platform::WaitForInput(0);
  EXPECT_EQ(clock.SleptMs(), 5000);
  platform::InstallClock(nullptr);
}

}  // namespace
