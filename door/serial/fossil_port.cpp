#include "door/serial/fossil_port.h"

#include "door/context/config.h"
#include "door/serial/child_relay.h"
#include "door/serial/line_filters.h"
#include "platform/fossil_driver.h"

namespace serial {
namespace {

platform::FossilDriver& Driver() { return platform::TheFossilDriver(); }

bool NoInit() { return session::TheConfig().FossilNoInit != 0; }

void SendRaw(const std::string& bytes) {
  for (char c : bytes) Driver().Send(static_cast<unsigned char>(c));
}

// Reads raw bytes through the line's filters until the door has one to
// read or the line has none left: a telnet command alone gives nothing.
bool FilteredWaiting() {
  LineFilterState& f = TheLineFilters();
  while (f.ReadPos >= f.Received.size() && Driver().Status().DataReady) {
    const char raw = static_cast<char>(Driver().Receive());
    std::string answer;
    f.Received = FilterFromCaller(std::string_view(&raw, 1), answer);
    f.ReadPos = 0;
    SendRaw(answer);
  }
  return f.ReadPos < f.Received.size();
}

void Greet() {
  LineFilterState& f = TheLineFilters();
  if (f.Greeted || f.Chain.empty()) return;
  f.Greeted = true;
  SendRaw(FilterGreetings());
}

}  // namespace

std::uint8_t FossilSpeedCode(std::int32_t baud) {
  switch (baud) {
    case 300: return 0x40;
    case 600: return 0x60;
    case 1200: return 0x80;
    case 2400: return 0xA0;
    case 4800: return 0xC0;
    case 9600: return 0xE0;
    case 19200: return 0x00;
    case 38400: return 0x20;
    case 57600: return 0x40;
    case 76800: return 0x60;
    case 115200: return 0x80;
    default: return 0x00;
  }
}

bool FossilInit(int) {
  // With FossilNoInit the host's driver stays as the host set it up: only
  // what is left in the buffers is thrown away.
  if (NoInit()) {
    Driver().PurgeOutput();
    Driver().PurgeInput();
    Greet();
    return true;
  }
  Driver().Deinitialise();
  if (Driver().Initialise() != platform::kFossilSignature) return false;
  Greet();
  return true;
}

void FossilSetSpeed(std::int32_t baud) {
  if (NoInit()) return;
  Driver().SetSpeed(static_cast<std::uint8_t>(FossilSpeedCode(baud) + 0x03), baud);
}

void FossilSend(unsigned char byte) {
  if (!LineFiltered()) {
    Driver().Send(byte);
    return;
  }
  const char c = static_cast<char>(byte);
  SendRaw(FilterToCaller(std::string_view(&c, 1)));
}

unsigned char FossilReceive() {
  if (LineFiltered()) {
    if (!FilteredWaiting()) return 0;
    LineFilterState& f = TheLineFilters();
    return static_cast<unsigned char>(f.Received[f.ReadPos++]);
  }
  if (!Driver().Status().DataReady) return 0;
  return Driver().Receive();
}

bool FossilByteWaiting() { return LineFiltered() ? FilteredWaiting() : Driver().Status().DataReady; }
bool FossilCarrier() { return Driver().Status().Carrier; }
void FossilDrain() { Driver().FlushOutput(); }

void FossilPurge() {
  Driver().PurgeOutput();
  Driver().PurgeInput();
  DropReceived();
}

void FossilPurgeOutput() { Driver().PurgeOutput(); }
// A line the door never initialised is not de-initialised either: with
// FossilNoInit the host's driver set-up must survive an external program's
// release of the port, since the door only purges it when it takes it back.
void FossilDeinit() {
  if (!NoInit()) Driver().Deinitialise();
}
void FossilPush() { Driver().Push(); }
void FossilLookNow() { Driver().LookNow(); }
platform::ChildLine FossilChildLine() {
  platform::ChildLine line = Driver().LineForChild();
  line.relay = ChildRelayForLine();
  return line;
}

}  // namespace serial
