// Days as Julian Day Numbers (1 January 1996 = 2450084) and their
// DD-Mon-YY text.
#pragma once

#include <cstdint>
#include <string>

namespace store {

struct CalendarDay {
  int year = 0, month = 1, day = 1;
};

std::int32_t DayNumber(int year, int month, int day);
// The calendar date of a day number (the inverse of DayNumber).
CalendarDay DayDate(std::int32_t day);
std::string DayText(std::int32_t day);  // always 9 characters
std::int32_t Today();                   // the current date, read at each call

}  // namespace store
