// The facts about this run's caller: set once at start-up (switches, drop
// file or local login) and read everywhere. Only those start-up steps
// (config's switches, drop_file, door_init) write the record; it is the
// one plain record they share.
#pragma once

#include <cstdint>
#include <string>

namespace session {

struct DoorSession {
  bool operator==(const DoorSession&) const = default;
  std::string UserName;            // up to 30 characters
  std::uint16_t SecurityLevel = 0;
  std::int16_t MinutesLeft = 0;    // never more than 999
  std::uint8_t ComPort = 0;        // 0 = local; kept for the protocol macros only
  std::int32_t Baud = 0;           // 0 = local
  std::uint8_t NodeNumber = 1;     // 0 is treated as 1
  bool LocalSession = false;
  // The drop file marked a local session that is served on standard
  // input/output as a line, because no terminal is there (it logs as local).
  bool LocalOnLine = false;
  std::uint8_t GraphicsLevel = 0;  // 3 or more = ANSI
  std::string DropPath;            // with a trailing separator, or empty
  int LineHandle = -1;             // DOOR32.SYS comm handle; -1 = standard input/output
  // The in-use check turned the caller away: no session began, so its
  // ending (a hang-up during the notice) logs nothing either.
  bool TurnedAway = false;
};

DoorSession& TheSession();
void ResetSession();

}  // namespace session
