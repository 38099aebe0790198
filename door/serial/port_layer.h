// The one facade over the caller's line. Each function asks which back end
// is selected (FOSSIL, UART, or the local line) and calls it; the rest of
// the door uses only these functions.
#pragma once

#include <array>
#include <cstdint>

#include "platform/child_process.h"

namespace serial {

enum class Backend { Uart, Fossil, Local };

struct PortTable {
  bool operator==(const PortTable&) const = default;
  std::array<std::uint16_t, 4> Address{};
  std::array<std::uint8_t, 4> Irq{};
};

struct PortLayerState {
  bool operator==(const PortLayerState&) const = default;
  Backend Selected = Backend::Uart;
  std::uint8_t ComPort = 1;
  bool PortReady = false;
  int InputSize = 2048, OutputSize = 2048;
  PortTable Table = {{0x3F8, 0x2F8, 0x3E8, 0x2E8}, {4, 3, 4, 3}};  // for the UART back end
};

PortLayerState& ThePortLayer();
void ResetPortLayer();  // program-start state

void UseFossil();
// A local session's line: it always has carrier, takes every byte and never
// has input, so output and input code need not ask whether a caller is
// on the other end.
void UseLocal();
// The door's own UART driver (uart_port.h), on the PC's ports; on Linux
// these are an emulated 8250 + 8259, so no real session selects it.
void UseUart();

bool PortInit(int port);  // returns PortReady
bool PortReady();
void PortSetSpeed(std::int32_t baud);
void PortSend(unsigned char byte);
unsigned char PortReceive();
bool PortByteWaiting();
bool PortCarrier();
void PortDrain();
void PortPurge();
void PortPurgeOutput();
void PortClose(int port);
void PortCloseAll();
// Hands queued output to the line without waiting for it to be sent; the
// door calls it before it waits for input.
void PortPush();
// The next PortByteWaiting looks at the line itself instead of trusting a
// look made a moment ago; for the start of a key wait and after a slice.
void PortLookNow();

// The line's descriptors for a child program that takes the line over,
// with the relay it needs when the line speaks telnet (none on a back end
// without descriptors).
platform::ChildLine PortChildLine();

// The built-in COM1-COM4 table, and installing a table for the UART driver.
PortTable PortTableGet();
void PortTableSet(const PortTable& table);

}  // namespace serial
