#include "door/session/in_use_flag.h"

#include "door/context/activity_log.h"
#include "door/context/door_session.h"
#include "door/records/byte_fields.h"
#include "door/records/day_number.h"
#include "door/session/exit_door.h"
#include "door/records/in_use_lock.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/file_lock.h"
#include "platform/termination.h"

namespace session {

namespace {

constexpr int kFlagBytes = 6;
// The locks of door/records/in_use_lock.h: the check byte makes two nodes
// started at the same instant take turns, the session byte tells whether
// the flag's writer is alive.
constexpr std::int64_t kSessionByte = store::kInUseSessionByte;
constexpr std::int64_t kCheckByte = store::kInUseCheckByte;
constexpr int kDayMinutes = 1440;

InUseState inUse;

int NowMinute() {
  platform::DateTime now = platform::Now();
  return now.hour * 60 + now.minute;
}

// Without the open flag (nothing to lock), by name alone.
void RemoveUnlessTakenOver() {
  std::string bytes;
  bool takenOver = !inUse.Written.empty() && platform::FileExists(InUseFlagPath()) &&
                   platform::ReadWholeFile(InUseFlagPath(), bytes, kFlagBytes + 1) == 0 &&
                   bytes != inUse.Written;
  // A flag that cannot be removed stays until its expiry lets the next
  // caller in; at the end of a session there is nothing better to do.
  if (!takenOver) static_cast<void>(platform::FileDelete(InUseFlagPath()));
}

void Check(int rc) {
  platform::CheckIo(rc, "CheckInUse");
}

void Lock(platform::DosFile& flag, std::int64_t byte, platform::LockKind kind) {
  bool got = false;
  Check(platform::FileLock(flag, byte, 1, kind, true, got));
}


std::string ReadFlag(platform::DosFile& flag) {
  std::string bytes(kFlagBytes, '\0');
  std::size_t got = 0;
  Check(platform::FileSeek(flag, 0));
  Check(platform::FileRead(flag, bytes.data(), bytes.size(), got));
  bytes.resize(got);
  return bytes;
}

void WriteFlag(platform::DosFile& flag, const InUseExpiry& expiry) {
  std::string bytes = EncodeInUseFlag(expiry);
  inUse.Written = bytes;
  Check(platform::FileSeek(flag, 0));
  Check(platform::FileWrite(flag, bytes.data(), bytes.size()));
  Check(platform::FileTruncate(flag));
}

[[noreturn]] void RefuseCaller() {
  TheSession().TurnedAway = true;
  std::string screen = platform::HomeDir() + "INUSE.ANS";
  if (platform::FileExists(screen)) {
    term::ShowFile(screen, true);
  } else {
    term::SendTinted(
        "Someone Is Currently Using This Door On Another Node.  Please Try Again Later."
        "\r\n\r\n");
  }
  term::CursorRight(35);
  term::PausePrompt();
  platform::Terminate(0);
}

}  // namespace

std::string InUseFlagPath() { return platform::HomeDir() + "INUSE.FLG"; }

void ResetInUse() { inUse = InUseState{}; }

InUseState& TheInUse() { return inUse; }

namespace {

// A run-time fault in the check itself (a full disk refusing the flag's
// six bytes) came after this node created the flag: an empty flag, or the
// bytes it wrote, would keep every node out until it expires. A flag some
// other node made or has written meanwhile stays.
void RemoveFlagThisCheckMade(platform::DosFile& flag) {
  std::string bytes(kFlagBytes + 1, '\0');
  std::size_t read = 0;
  bool ours = platform::FileStillNamed(flag, InUseFlagPath()) && platform::FileSeek(flag, 0) == 0 &&
              platform::FileRead(flag, bytes.data(), bytes.size(), read) == 0;
  bytes.resize(read);
  if (ours && (bytes.empty() || bytes == inUse.Written))
    static_cast<void>(platform::FileDelete(InUseFlagPath()));
}

}  // namespace

void ReleaseInUseFlag() {
  platform::DosFile& flag = inUse.File;
  if (!inUse.Held) {
    if (flag.IsOpen() && inUse.Created) RemoveFlagThisCheckMade(flag);
    inUse.Created = false;
    if (flag.IsOpen()) platform::FileRelease(flag);
    return;
  }
  inUse.Held = false;
  if (!flag.IsOpen()) {
    RemoveUnlessTakenOver();
    return;
  }
  // Under the check lock, so a node checking right now never reads a flag
  // that is about to vanish and takes it for its own.
  bool got = false;
  bool ours = platform::FileLock(flag, kCheckByte, 1, platform::LockKind::Exclusive, true, got) == 0 &&
              platform::FileStillNamed(flag, InUseFlagPath());
  std::string bytes;
  std::size_t read = 0;
  bytes.resize(kFlagBytes + 1);
  ours = ours && platform::FileSeek(flag, 0) == 0 &&
         platform::FileRead(flag, bytes.data(), bytes.size(), read) == 0;
  bytes.resize(read);
  // As above: a flag that stays expires.
  if (ours && bytes == inUse.Written) static_cast<void>(platform::FileDelete(InUseFlagPath()));
  platform::FileRelease(flag);
}

int InUseFlagDescriptor() { return inUse.Held ? inUse.File.fd : -1; }

InUseExpiry ExpiryAfter(std::int32_t today, int nowMinute, int minutesLeft) {
  // A negative time left would wrap the stored minute to a value near
  // 65535 and keep every other node out for the rest of the day.
  int minute = nowMinute + (minutesLeft > 0 ? minutesLeft : 0);
  InUseExpiry expiry{today, 0};
  while (minute > kDayMinutes) {
    ++expiry.Day;
    minute -= kDayMinutes;
  }
  expiry.Minute = static_cast<std::uint16_t>(minute);
  return expiry;
}

bool FlagHoldsDoor(const InUseExpiry& stored, std::int32_t today, int nowMinute) {
  return stored.Day > today || (stored.Day == today && nowMinute <= stored.Minute);
}

InUseExpiry DecodeInUseFlag(const std::string& bytes) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  InUseExpiry expiry;
  if (bytes.size() >= 4) expiry.Day = store::ReadI32(p);
  if (bytes.size() >= kFlagBytes) expiry.Minute = store::ReadU16(p + 4);
  return expiry;
}

std::string EncodeInUseFlag(const InUseExpiry& expiry) {
  std::uint8_t bytes[kFlagBytes];
  store::WriteI32(bytes, expiry.Day);
  store::WriteU16(bytes + 4, expiry.Minute);
  return std::string(reinterpret_cast<const char*>(bytes), kFlagBytes);
}

void CheckInUse() {
  std::int32_t today = store::Today();
  int nowMinute = NowMinute();
  InUseExpiry mine = ExpiryAfter(today, nowMinute, term::TimeRemaining());
  platform::DosFile& flag = inUse.File;
  Check(store::OpenInUseFlagForCheck(flag, InUseFlagPath(), &inUse.Created));
  if (FlagHoldsDoor(DecodeInUseFlag(ReadFlag(flag)), today, nowMinute)) {
    bool writerAlive = false;
    Check(store::SessionHoldsFlag(flag, writerAlive));
    if (writerAlive) {
      platform::FileRelease(flag);
      RefuseCaller();
    }
    // A killed session could not remove its flag.
    WriteLog("INUSE.FLG was left by a session that has ended; taken over.");
  }
  WriteFlag(flag, mine);
  Lock(flag, kSessionByte, platform::LockKind::Shared);
  Check(platform::FileUnlock(flag, kCheckByte, 1));
  inUse.Held = true;
}

}  // namespace session
