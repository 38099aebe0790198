// The ticker's thirteen texts. Only their scrambled bytes are compiled in
// (generated at build time by tools/tickergen); each routine unscrambles a
// copy and returns the text at its fixed length.
#pragma once

#include <cstdint>
#include <string>

namespace term {

extern const std::uint32_t kTickerSeed;

std::string TickerS1();
std::string TickerS2();
std::string TickerS3();
std::string TickerS4();
std::string TickerS5();
std::string TickerS6();
std::string TickerS7();
std::string TickerS8();
std::string TickerS9();
std::string TickerS10();
std::string TickerS11();
std::string TickerS12();
std::string TickerS13();

}  // namespace term
