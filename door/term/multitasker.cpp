#include "door/term/multitasker.h"

#include "door/serial/port_layer.h"
#include "door/term/output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_viewer.h"
#include "platform/wait_input.h"

namespace term {

MultitaskerState& TheMultitasker() {
  static MultitaskerState state;
  return state;
}

void ResetMultitasker() { TheMultitasker() = MultitaskerState{}; }

void DetectMultitasker() { TheMultitasker().MultitaskerKind = kLinux; }

// No DESQview answers on Linux, so the flag stays clear.
void UseMultiplexSlice(bool on) {
  MultitaskerState& m = TheMultitasker();
  if (m.MultitaskerKind == kDosNetwork && !on) m.MultitaskerKind = kDos5;
}

void DesqviewAware() { TheMultitasker().DesqviewAwareFlag = false; }

std::string MultitaskerMessage(std::uint8_t kind) {
  switch (kind) {
    case kDesqview: return "DESQview Detected";
    case kWindowsEnhanced: return "Windows 3.xx Detected";
    case kOs2: return "OS/2 Detected";
    case kWindowsNt: return "Win/NT Detected";
    case kDosNetwork: return "Dos 5.0 with Network Detected";
    case kDos5: return "Dos 5.0+ Detected";
    case kLinux: return "Linux Detected";
    default: return "No Multiplexer Detected";
  }
}

void ShowMultitasker() {
  SetColour(7, 0);
  platform::ConsoleWriteText(MultitaskerMessage(TheMultitasker().MultitaskerKind));
  platform::ConsoleWriteText("\r\n");
  GiveTimeSlice(0);
}

void GiveTimeSlice(int maxMs) {
  serial::PortPush();
  platform::RefreshViewers();
  platform::WaitForInput(maxMs, serial::ThePortLayer().Selected != serial::Backend::Local);
  serial::PortLookNow();  // the slice may have ended because input came
}

double TickSeconds() { return platform::CurrentClock().SecondsSinceMidnight(); }

double TimerSeconds() { return static_cast<double>(platform::CurrentClock().MonotonicMs()) / 1000.0; }

double SecondsSince(double mark) { return TimerSeconds() - mark; }

}  // namespace term
