#include "door/records/day_number.h"

#include <gtest/gtest.h>

#include "door/records/baud_names.h"
#include "door/records/hex_id.h"
#include "platform/clock.h"

namespace {

using namespace store;

TEST(DayNumber, CountsJulianDays) {
  struct Case {
    int y, m, d;
    std::int32_t day;
    const char* text;
  } cases[] = {
      {1996, 1, 1, 2450084, "01-Jan-96"},  {1996, 2, 29, 2450143, "29-Feb-96"},
      {1996, 3, 1, 2450144, "01-Mar-96"},  {2000, 1, 1, 2451545, "01-Jan-00"},
      {1999, 12, 31, 2451544, "31-Dec-99"}, {2000, 2, 29, 2451604, "29-Feb-00"},
      {2026, 12, 22, 2461397, "22-Dec-26"}, {1900, 3, 1, 2415080, "01-Mar-00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.day) << c.text;
    EXPECT_EQ(DayText(c.day), c.text);
  }
}

TEST(DayNumber, DifferencesAreDays) {
  EXPECT_EQ(DayNumber(1997, 1, 1) - DayNumber(1996, 1, 1), 366);
  EXPECT_EQ(DayNumber(2001, 3, 1) - DayNumber(2001, 2, 28), 1);
}

TEST(DayNumber, TodayReadsTheClock) {
  platform::VirtualClock clock;
  clock.Set(1996, 2, 29);
  platform::InstallClock(&clock);
  EXPECT_EQ(Today(), 2450143);
  clock.Advance(24 * 3600 * 1000);
  EXPECT_EQ(Today(), 2450144);
  platform::InstallClock(nullptr);
}

TEST(HexId, EightUpperCaseDigits) {
  EXPECT_EQ(HexId(0), "00000000");
  EXPECT_EQ(HexId(255), "000000FF");
  EXPECT_EQ(HexId(0xDEADBEEF), "DEADBEEF");
  EXPECT_EQ(HexId(0x1000), "00001000");
  EXPECT_EQ(AdFileName("/bbs/veldrix/", 0xABC), "/bbs/veldrix/DATA/00000ABC.DAT");
}

TEST(BaudName, NamesElevenSpeedsAndNothingOutsideThem) {
  const char* names[] = {"2400", "9600", "14.4", "16.8", "19.2", "21.6",
                         "26.4", "28.8", "31.2", "33.6", "38.4"};
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(BaudName(i), names[i - 1]);
  for (int outside : {0, 12, 255, -1}) EXPECT_EQ(BaudName(outside), "") << outside;
}

}  // namespace
