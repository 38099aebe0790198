#include "tools/exitart/random_pick.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

namespace {

using namespace exitart;

// The first draws after seeding from a clock set to this moment.
std::vector<int> DrawsAt(int year, int month, int day, int hour, int minute, int second) {
  platform::VirtualClock clock;
  clock.Set(year, month, day, hour, minute, second);
  platform::InstallClock(&clock);
  SeedRandomFromClock();
  platform::InstallClock(nullptr);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(RandomNumber(1000000));
  return draws;
}

TEST(RandomPick, ClockSeedFollowsTheMomentOfTheRun) {
  // Dates of this century: their time in hundredths no longer fits an int.
  std::vector<int> first = DrawsAt(2026, 12, 22, 13, 30, 0);
  EXPECT_EQ(DrawsAt(2026, 12, 22, 13, 30, 0), first);
  EXPECT_NE(DrawsAt(2026, 12, 22, 13, 30, 1), first);
  EXPECT_NE(DrawsAt(2027, 1, 22, 13, 30, 0), first);
}

}  // namespace
