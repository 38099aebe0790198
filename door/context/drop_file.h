// Who the caller is: DOOR.SYS or DORINFOn.DEF as the host wrote them, or
// the local login of a sysop who started the door with /L.
#pragma once

#include <string>
#include <vector>

#include "door/context/door_session.h"

namespace session {

// Fills TheSession(): the local login, else DOOR.SYS, else DORINFOn.DEF,
// else DOOR32.SYS.
// When a remote session finds neither file it shows the "No drop file
// found!" box and ends the program with exit code 0.
void ReadDropFile();

// The readers on lines already read (line 1 first); missing lines count as
// empty, as reading past the end of a short file gives.
void ApplyDoorSys(const std::vector<std::string>& lines, DoorSession& session);
void ApplyDorinfo(const std::vector<std::string>& lines, DoorSession& session);
void ApplyDoor32Sys(const std::vector<std::string>& lines, DoorSession& session);

// Speed text of a DORINFO speed line ("38400 BAUD,N,8,1" -> "38400"):
// what stands before the word BAUD, less the character in front of it.
std::string DorinfoSpeedText(const std::string& line);

}  // namespace session
