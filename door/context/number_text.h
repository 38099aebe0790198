// Numbers in text files the door reads (drop files, the command line), read
// the way the DOS program read them: leading blanks skipped, an optional
// sign, decimal digits to the end of the text; anything else, or a value
// outside 32 bits, gives 0.
#pragma once

#include <cstdint>
#include <string>

namespace session {

std::int32_t DecimalValue(const std::string& text);

}  // namespace session
