// Which environment the door runs under, giving idle time back, and the
// door's clocks: the time of day, and the timer clock that the time-outs
// count on.
//
// Under Linux there is no DESQview, Windows or OS/2 to ask: detection
// reports Linux, and the idle call blocks in poll() on the caller's line
// and the local keyboard until its slice is over, returning at once on
// input.
#pragma once

#include <cstdint>
#include <string>

namespace term {

enum MultitaskerKinds : std::uint8_t {
  kNoMultitasker = 0,
  kDesqview = 1,
  kWindowsEnhanced = 2,
  kOs2 = 3,
  kWindowsNt = 4,
  kDosNetwork = 5,
  kDos5 = 6,
  kLinux = 7,
};

struct MultitaskerState {
  bool operator==(const MultitaskerState&) const = default;
  std::uint8_t MultitaskerKind = kNoMultitasker;
  bool DesqviewAwareFlag = false;
};

MultitaskerState& TheMultitasker();
void ResetMultitasker();

// The longest a single time slice blocks.
constexpr int kTimeSliceMs = 10;

void DetectMultitasker();
void DesqviewAware();
// Without the /W switch a DOS network's time-slice call is not used: the
// environment counts as plain DOS 5.
void UseMultiplexSlice(bool on);
std::string MultitaskerMessage(std::uint8_t kind);
// The message of the detected kind on the local console, then a slice
// that only yields: on Linux no other node waits for the start-up's time.
void ShowMultitasker();
// Sends what is queued for the caller, refreshes the sysop's screen and
// sleeps until input arrives or the slice (maxMs) is over; 0 only yields.
void GiveTimeSlice(int maxMs = kTimeSliceMs);
// Seconds since midnight: the time of day.
double TickSeconds();
// Seconds on a clock that never jumps. The inactivity time-out, the ticker
// and the time limit count on it: counted on the time of day, a
// daylight-saving change or a clock step by NTP ejected every caller.
double TimerSeconds();
// Seconds from a TimerSeconds reading until now.
double SecondsSince(double mark);

}  // namespace term
