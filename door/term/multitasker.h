// Which environment the door runs under, giving idle time back, and the
// door's seconds-since-midnight clock.
//
// Under Linux there is no DESQview, Windows or OS/2 to ask: detection
// reports Linux, and the idle call blocks in poll() on the caller's line
// and the local keyboard for one short slice, returning at once on input.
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
  std::uint8_t MultitaskerKind = kNoMultitasker;
  bool DesqviewAwareFlag = false;
};

MultitaskerState& TheMultitasker();
void ResetMultitasker();

// The longest a single time slice blocks.
constexpr int kTimeSliceMs = 10;

void DetectMultitasker();
void DesqviewAware();
std::string MultitaskerMessage(std::uint8_t kind);
// The message of the detected kind on the local console, then one slice.
void ShowMultitasker();
// Sends what is queued for the caller, refreshes the sysop's screen and
// sleeps until input arrives or the slice is over.
void GiveTimeSlice();
double TickSeconds();
// Seconds from a TickSeconds reading until now. The count starts again at
// midnight; a reading from before midnight is taken as yesterday's, so the
// inactivity time-out and the ticker carry on across midnight.
double SecondsSince(double tick);

}  // namespace term
