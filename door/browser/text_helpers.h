// Small text helpers the browser screens share.
#pragma once

#include <cstdint>
#include <string>

namespace browser {

// The text cut to the width, or padded with spaces to it.
std::string PadRight(const std::string& text, int width);
// Count copies of the character (none for a count below 1).
std::string RepeatChar(char c, int count);
// a..z become A..Z; every other byte stays as it is (CP437 letters too).
std::string UpperCase(const std::string& text);
// Decimal with a comma between groups of three digits: 1234567 ->
// "1,234,567"; numbers below 1000, negative ones included, get no comma.
std::string ThousandsText(std::int32_t n);

}  // namespace browser
