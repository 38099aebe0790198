// The list as the dialing directory of four DOS terminal programs:
// Terminate 4.00 (ListFileName + ".FON"), Telix 3.22 (TELIX.FON), Telemate
// v4.20 (TELEMPHN.FON) and Lync 3.0 (LYNC.PHN), in the home directory. Each
// takes the board's name, phone and highest speed (Terminate also the first
// two comment lines) and fixed values for everything else.
#pragma once

#include <cstdint>
#include <string>

namespace exporting {

// Each returns false when its file could not be created ("Fail " is shown
// at the cursor); otherwise the progress marks are shown there.
bool WriteTerminateList();
bool WriteTelixList();
bool WriteTelemateList();
bool WriteLyncList();

// The speed tables by MaxBaud (1..11); 0, 0 and "" outside.
std::uint32_t TerminateBaud(int maxBaud);
std::uint8_t SpeedCode(int maxBaud);  // Telix and Lync
std::string TelemateSpeed(int maxBaud);

}  // namespace exporting
