#include "door/records/day_number.h"

#include "platform/clock.h"

namespace store {

namespace {
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string TwoDigits(std::int64_t v) {
  v %= 100;
  if (v < 0) v += 100;
  return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}
}  // namespace

std::int32_t DayNumber(int year, int month, int day) {
  std::int64_t y = year, m = month;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  m -= 3;
  std::int64_t c = y / 100, a = y % 100;
  return static_cast<std::int32_t>((146097 * c) / 4 + (1461 * a) / 4 + (153 * m + 2) / 5 + day +
                                    1721119);
}

CalendarDay DayDate(std::int32_t day) {
  std::int64_t j = 4 * (static_cast<std::int64_t>(day) - 1721119) - 1;
  std::int64_t century = j / 146097;
  std::int64_t r = j % 146097;
  r = 4 * (r / 4) + 3;
  std::int64_t yy = r / 1461;
  r = r % 1461;
  r = 5 * ((r + 4) / 4) - 3;
  std::int64_t m = r / 153;
  std::int64_t d = ((r % 153) + 5) / 5;
  if (m >= 10) {
    yy += 1;
    m -= 12;
  }
  m += 3;
  return CalendarDay{static_cast<int>(100 * century + yy), static_cast<int>(m), static_cast<int>(d)};
}

std::string DayText(std::int32_t day) {
  CalendarDay date = DayDate(day);
  // A day before the calendar's start gives a month outside the table;
  // it is shown as the nearest month rather than read outside the table.
  int month = date.month < 1 ? 1 : date.month > 12 ? 12 : date.month;
  return TwoDigits(date.day) + "-" + kMonths[month - 1] + "-" + TwoDigits(date.year);
}

std::int32_t Today() {
  platform::DateTime now = platform::Now();
  return DayNumber(now.year, now.month, now.day);
}

}  // namespace store
