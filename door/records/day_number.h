// Days as Julian Day Numbers (1 January 1996 = 2450084) and their
// DD-Mon-YY text.
#pragma once

#include <cstdint>
#include <string>

namespace store {

std::int32_t DayNumber(int year, int month, int day);
std::string DayText(std::int32_t day);  // always 9 characters
std::int32_t Today();                   // the current date, read at each call

}  // namespace store
