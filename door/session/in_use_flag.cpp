#include "door/session/in_use_flag.h"

#include "door/store/day_number.h"
#include "door/store/short_string.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace session {

namespace {

constexpr int kFlagBytes = 6;
constexpr int kDayMinutes = 1440;

InUseState inUse;

int NowMinute() {
  platform::DateTime now = platform::Now();
  return now.hour * 60 + now.minute;
}

void WriteFlag(const InUseExpiry& expiry) {
  std::string bytes = EncodeInUseFlag(expiry);
  inUse.Written = bytes;
  platform::DosFile file;
  int rc = platform::FileCreate(file, InUseFlagPath());
  if (rc == 0) rc = platform::FileWrite(file, bytes.data(), bytes.size());
  int closeRc = file.IsOpen() ? platform::FileClose(file) : 0;
  if (rc == 0) rc = closeRc;
  if (rc != 0) platform::RunError(rc, "CheckInUse");
}

[[noreturn]] void RefuseCaller() {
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

void ReleaseInUseFlag() {
  if (!inUse.Held) return;
  inUse.Held = false;
  std::string bytes;
  bool takenOver = !inUse.Written.empty() && platform::FileExists(InUseFlagPath()) &&
                   platform::ReadWholeFile(InUseFlagPath(), bytes) == 0 && bytes != inUse.Written;
  if (!takenOver) platform::FileDelete(InUseFlagPath());
}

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
  std::string bytes;
  if (platform::FileExists(InUseFlagPath()) &&
      platform::ReadWholeFile(InUseFlagPath(), bytes) == 0 &&
      FlagHoldsDoor(DecodeInUseFlag(bytes.substr(0, kFlagBytes)), today, nowMinute))
    RefuseCaller();
  WriteFlag(mine);
  inUse.Held = true;
}

}  // namespace session
