// Adding a board: a new entry at the end of the list, filled in with the
// entry editor and saved at once when the caller says so.
#pragma once

#include <cstdint>

namespace browser {

// Adds one entry, or nothing when the caller aborts (the list is then as
// it was). The caller checks that the list has room.
void AddEntry();

// The maximum speed a new entry starts with, from the caller's connect
// speed: the low 16 bits read as a signed number, 0 (local) giving 14.4.
int MaxBaudForSpeed(std::int32_t baud);

}  // namespace browser
