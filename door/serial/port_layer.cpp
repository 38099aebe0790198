#include "door/serial/port_layer.h"

#include "door/serial/fossil_port.h"
#include "door/serial/line_filters.h"
#include "door/serial/uart_port.h"
#include "platform/termination.h"

namespace serial {
namespace {

bool Fossil() { return ThePortLayer().Selected == Backend::Fossil; }
bool Local() { return ThePortLayer().Selected == Backend::Local; }
bool Uart() { return ThePortLayer().Selected == Backend::Uart; }
int Com() { return ThePortLayer().ComPort; }

}  // namespace

PortLayerState& ThePortLayer() {
  static PortLayerState state;
  return state;
}

void ResetPortLayer() {
  ThePortLayer() = PortLayerState{};
  ThePortLayer().Table = PortTableGet();
  ResetLineFilters();
  ResetUart();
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
    UartCloseAll();
    state.ComPort = static_cast<std::uint8_t>(port);
    state.PortReady = UartOpen(port, static_cast<std::size_t>(state.InputSize),
                               static_cast<std::size_t>(state.OutputSize));
  }
  return state.PortReady;
}

bool PortReady() { return ThePortLayer().PortReady; }

void PortSetSpeed(std::int32_t baud) {
  if (Fossil()) FossilSetSpeed(baud);
  if (Uart()) UartSetSpeed(Com(), baud, 8, 'N', 1);
}

void PortSend(unsigned char byte) {
  if (Fossil()) FossilSend(byte);
  if (Uart() && UartIsOpen(Com())) {
    // A carrier lost while the byte waits for the line ends the program at
    // once, through the exit procedures only.
    if (!UartWaitForLine(Com())) platform::Terminate(0);
    UartSendWaiting(Com(), byte);
  }
}

unsigned char PortReceive() {
  if (Fossil()) return FossilReceive();
  return Uart() ? UartReceive(Com()) : 0;
}

bool PortByteWaiting() { return Fossil() ? FossilByteWaiting() : Uart() && UartByteWaiting(Com()); }

bool PortCarrier() {
  if (Fossil()) return FossilCarrier();
  return Local() || (Uart() && UartCarrier(Com()));
}

void PortDrain() {
  if (Fossil()) FossilDrain();
  if (Uart()) UartDrain(Com());
}

void PortPurge() {
  if (Fossil()) FossilPurge();
  if (Uart()) {
    UartClearOutput(Com());
    UartClearInput(Com());
  }
}

void PortPurgeOutput() {
  if (Fossil()) FossilPurgeOutput();
  if (Uart()) UartClearOutput(Com());
}

void PortClose(int port) {
  if (Fossil()) FossilDeinit();
  if (Uart()) UartClose(port);
}

void PortCloseAll() {
  if (Fossil()) FossilDeinit();
  if (Uart()) UartCloseAll();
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

void PortTableSet(const PortTable& table) {
  ThePortLayer().Table = table;
  UartSetTable(table.Address, table.Irq);
}

}  // namespace serial
