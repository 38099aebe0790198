// INUSE.FLG keeps a second node out while a caller uses the door. It holds
// the moment the holder's time runs out (a day number and a minute of that
// day); after that moment the flag is stale and the next caller takes it.
#pragma once

#include <cstdint>
#include <string>

#include "door/records/in_use_lock.h"
#include "platform/dos_file.h"

namespace session {

struct InUseExpiry {
  std::int32_t Day = 0;      // day number
  std::uint16_t Minute = 0;  // minutes since midnight, may be 1440
};

std::string InUseFlagPath();  // HomeDir + "INUSE.FLG"

// Now plus the minutes left: past 1440 the day advances (exactly 1440 stays
// on the same day). No time left expires now.
InUseExpiry ExpiryAfter(std::int32_t today, int nowMinute, int minutesLeft);

// The flag holds the door while its expiry lies ahead (or is this minute).
bool FlagHoldsDoor(const InUseExpiry& stored, std::int32_t today, int nowMinute);

// The 6-byte file: day (4 bytes) and minute (2 bytes), little-endian; a part
// the file is too short for reads as 0.
InUseExpiry DecodeInUseFlag(const std::string& bytes);
std::string EncodeInUseFlag(const InUseExpiry& expiry);

// Takes the flag for this session, or shows the in-use notice, waits for a
// key and ends the program with exit code 0, leaving the flag untouched.
// Reading and writing the flag is one step under an advisory lock, so of
// nodes started at the same instant exactly one gets in. The session keeps
// INUSE.FLG open with a lock that lives as long as its process: a flag
// whose expiry lies ahead but whose writer holds no lock any more (it was
// killed) is taken over, and the log says so.
void CheckInUse();

struct InUseState {
  bool operator==(const InUseState&) const = default;
  bool Held = false;  // this session wrote INUSE.FLG and may remove it
  std::string Written;  // the bytes it wrote
  bool Created = false;  // the check made INUSE.FLG (a fault before Held removes it)
  platform::DosFile File;  // INUSE.FLG, open while the session runs (it holds the lock)
};

InUseState& TheInUse();
void ResetInUse();  // nothing held

// Removes INUSE.FLG when this session holds it. A caller turned away by
// another node's flag (who may hang up during the notice) never removes it,
// and neither does a session whose flag another node has since taken over
// (the sysop gave the caller more time than the flag's expiry). After a
// fault in the check, a flag the check created and nothing else wrote goes.
void ReleaseInUseFlag();

// The open INUSE.FLG of this session, for the crash-signal report; -1 when
// the session holds no flag. Whoever removes the flag first takes the check
// lock at kInUseCheckByte.
int InUseFlagDescriptor();
// A running session holds a shared lock on kInUseSessionByte.
constexpr std::int64_t kInUseCheckByte = store::kInUseCheckByte;
constexpr std::int64_t kInUseSessionByte = store::kInUseSessionByte;

}  // namespace session
