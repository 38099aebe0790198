#include "door/serial/port_layer.h"

#include "door/serial/fossil_port.h"
#include "door/serial/line_filters.h"

namespace serial {
namespace {

bool Fossil() { return ThePortLayer().Selected == Backend::Fossil; }
bool Local() { return ThePortLayer().Selected == Backend::Local; }

}  // namespace

PortLayerState& ThePortLayer() {
  static PortLayerState state;
  return state;
}

void ResetPortLayer() {
  ThePortLayer() = PortLayerState{};
  ThePortLayer().Table = PortTableGet();
  ResetLineFilters();
}

void UseFossil() { ThePortLayer().Selected = Backend::Fossil; }
void UseUart() { ThePortLayer().Selected = Backend::Uart; }
void UseLocal() { ThePortLayer().Selected = Backend::Local; }

bool PortInit(int port) {
  PortLayerState& state = ThePortLayer();
  if (Fossil()) {
    state.ComPort = static_cast<std::uint8_t>(port);
    state.PortReady = FossilInit(port);
  } else if (Local()) {
    state.PortReady = true;
  } else {
    state.PortReady = false;
  }
  return state.PortReady;
}

bool PortReady() { return ThePortLayer().PortReady; }

void PortSetSpeed(std::int32_t baud) {
  if (Fossil()) FossilSetSpeed(baud);
}

void PortSend(unsigned char byte) {
  if (Fossil()) FossilSend(byte);
}

unsigned char PortReceive() { return Fossil() ? FossilReceive() : 0; }
bool PortByteWaiting() { return Fossil() && FossilByteWaiting(); }
bool PortCarrier() { return Local() || (Fossil() && FossilCarrier()); }

void PortDrain() {
  if (Fossil()) FossilDrain();
}

void PortPurge() {
  if (Fossil()) FossilPurge();
}

void PortPurgeOutput() {
  if (Fossil()) FossilPurgeOutput();
}

void PortClose(int) {
  if (Fossil()) FossilDeinit();
}

void PortCloseAll() {
  if (Fossil()) FossilDeinit();
}

void PortPush() {
  if (Fossil()) FossilPush();
}

void PortLookNow() {
  if (Fossil()) FossilLookNow();
}
platform::ChildLine PortChildLine() { return Fossil() ? FossilChildLine() : platform::ChildLine{}; }

PortTable PortTableGet() {
  PortTable table;
  table.Address = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
  table.Irq = {4, 3, 4, 3};
  return table;
}

void PortTableSet(const PortTable& table) { ThePortLayer().Table = table; }

}  // namespace serial
