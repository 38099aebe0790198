// The UART back end of the port facade: the door's own interrupt-driven
// driver for 8250/16450/16550 UARTs, with an input and an output ring per
// port, written against the PC's ports and interrupt controllers
// (platform/pc_ports.h). Every operation on rings, flags or UART registers
// runs with interrupts off; the waiting read and write spin with them on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc_ports.h"

namespace serial {

constexpr int kUartPorts = 4;

struct UartRing {
  bool operator==(const UartRing&) const = default;
  std::vector<unsigned char> Buffer;  // allocated at open, released at close
  std::size_t Write = 0, Read = 0;
  bool Empty = true, Full = false, Overflow = false;
};

struct UartPortState {
  bool operator==(const UartPortState&) const = default;
  std::uint16_t Base = 0;
  std::uint8_t Irq = 0;
  bool Open = false;
  std::uint8_t SavedIer = 0;  // the interrupt-enable register found at open, put back at close
  UartRing Input, Output;
  std::size_t Queued = 0;  // bytes waiting in the output ring
};

struct UartState {
  bool operator==(const UartState&) const = default;
  std::array<UartPortState, kUartPorts> Ports{};
  std::array<platform::InterruptHandler, 16> SavedVectors{};  // per IRQ, none at start
};

UartState& TheUart();
void ResetUart();  // every port closed, the built-in COM1-COM4 table

// The table of base addresses and IRQs (COM1-COM4).
void UartSetTable(const std::array<std::uint16_t, 4>& bases, const std::array<std::uint8_t, 4>& irqs);

// Ports are numbered 1-4; a number outside, or a port that is not open,
// makes every call do nothing and report false or 0. Opening also fails
// when the port is open already or no UART answers at its address.
bool UartOpen(int port, std::size_t inputSize, std::size_t outputSize);
bool UartIsOpen(int port);
void UartSetSpeed(int port, std::int32_t baud, int dataBits, char parity, int stopBits);
void UartClose(int port);
void UartCloseAll();

// The divisor for a speed: clamped to 300-115200, round(115200 / speed).
int UartDivisor(std::int32_t baud);

// Queues a byte, waiting for room in the ring; the non-waiting form drops
// it with the overflow flag when the ring is full.
void UartSendWaiting(int port, unsigned char byte);
bool UartSendNoWait(int port, unsigned char byte);
// Waits until CTS is up and the transmit holding register is empty; false
// when the carrier went while waiting.
bool UartWaitForLine(int port);
unsigned char UartReceive(int port);  // 0 when the input ring is empty
bool UartByteWaiting(int port);
bool UartCarrier(int port);
// Waits until the output ring is empty and the transmit interrupt is off.
void UartDrain(int port);
void UartClearInput(int port);
void UartClearOutput(int port);

// The one interrupt handler for all ports.
void UartInterrupt();

}  // namespace serial
