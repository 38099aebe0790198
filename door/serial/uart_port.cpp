#include "door/serial/uart_port.h"

#include "platform/clock.h"

namespace serial {
namespace {

// Register offsets from the base address.
constexpr int kData = 0, kIer = 1, kIir = 2, kLcr = 3, kMcr = 4, kLsr = 5, kMsr = 6;
constexpr std::uint8_t kIerTransmit = 0x02;

platform::PcPorts& Pc() { return platform::ThePcPorts(); }

std::uint8_t In(const UartPortState& p, int offset) {
  return Pc().In(static_cast<std::uint16_t>(p.Base + offset));
}
void Out(const UartPortState& p, int offset, std::uint8_t value) {
  Pc().Out(static_cast<std::uint16_t>(p.Base + offset), value);
}

UartPortState* OpenPort(int port) {
  if (port < 1 || port > kUartPorts) return nullptr;
  UartPortState& p = TheUart().Ports[static_cast<std::size_t>(port - 1)];
  return p.Open ? &p : nullptr;
}

int VectorOf(int irq) { return irq > 7 ? 0x70 + irq - 8 : 0x08 + irq; }

void ReadPendingConditions(const UartPortState& p) {
  In(p, kMsr);
  In(p, kLsr);
  In(p, kData);
  In(p, kIir);
}

// A ring advances its position first, then stores or takes there.
std::size_t Advance(const UartRing& ring, std::size_t position) {
  return position + 1 == ring.Buffer.size() ? 0 : position + 1;
}

bool RingPut(UartRing& ring, unsigned char byte) {
  if (ring.Full) {
    ring.Overflow = true;
    return false;
  }
  ring.Write = Advance(ring, ring.Write);
  ring.Buffer[ring.Write] = byte;
  ring.Empty = false;
  if (ring.Write == ring.Read) ring.Full = true;
  return true;
}

unsigned char RingTake(UartRing& ring) {
  if (ring.Empty) return 0;
  ring.Read = Advance(ring, ring.Read);
  unsigned char byte = ring.Buffer[ring.Read];
  ring.Full = false;
  if (ring.Read == ring.Write) ring.Empty = true;
  return byte;
}

void RingClear(UartRing& ring) {
  ring.Write = ring.Read = 0;
  ring.Empty = true;
  ring.Full = ring.Overflow = false;
}

// The interrupt-enable pulse after a line-status or received-data
// interrupt: without the transmit bit, then as it was.
void PulseIer(const UartPortState& p) {
  std::uint8_t ier = In(p, kIer);
  Out(p, kIer, static_cast<std::uint8_t>(ier & ~kIerTransmit));
  Out(p, kIer, ier);
}

void TransmitInterruptFollowsOutput(UartPortState& p) {
  std::uint8_t ier = In(p, kIer);
  In(p, kMsr);
  Out(p, kIer, static_cast<std::uint8_t>(p.Output.Empty ? ier & ~kIerTransmit : ier | kIerTransmit));
}

bool OtherOpenPortOn(int irq, const UartPortState& except) {
  for (const UartPortState& p : TheUart().Ports)
    if (p.Open && &p != &except && p.Irq == irq) return true;
  return false;
}

// Each port keeps its own line, so with ports on both controllers open an
// interrupt from either gets its end-of-interrupt; one to an idle second
// controller does nothing.
bool OpenPortOnSecondController() {
  for (const UartPortState& p : TheUart().Ports)
    if (p.Open && p.Irq > 7) return true;
  return false;
}

void EndOfInterrupt() {
  Pc().Out(0x20, 0x20);
  if (OpenPortOnSecondController()) Pc().Out(0xA0, 0x20);
}

void Queue(UartPortState& p, unsigned char byte) {
  if (RingPut(p.Output, byte)) ++p.Queued;
  std::uint8_t ier = In(p, kIer);
  Out(p, kIer, static_cast<std::uint8_t>(ier | kIerTransmit));
}

}  // namespace

UartState& TheUart() {
  static UartState state;
  return state;
}

void ResetUart() {
  TheUart() = UartState{};
  UartSetTable({0x3F8, 0x2F8, 0x3E8, 0x2E8}, {4, 3, 4, 3});
}

void UartSetTable(const std::array<std::uint16_t, 4>& bases, const std::array<std::uint8_t, 4>& irqs) {
  for (int i = 0; i < kUartPorts; ++i) {
    UartPortState& p = TheUart().Ports[static_cast<std::size_t>(i)];
    if (p.Open) continue;  // an open port keeps the chip it was opened on
    p.Base = bases[static_cast<std::size_t>(i)];
    p.Irq = static_cast<std::uint8_t>(irqs[static_cast<std::size_t>(i)] & 0x0F);
  }
}

bool UartOpen(int port, std::size_t inputSize, std::size_t outputSize) {
  if (port < 1 || port > kUartPorts || inputSize == 0 || outputSize == 0) return false;
  UartState& uart = TheUart();
  UartPortState& p = uart.Ports[static_cast<std::size_t>(port - 1)];
  if (p.Open) return false;
  // No chip answers at the address: a bus without a device reads FFh, while
  // bits 4 and 5 of a UART's interrupt identification are always clear.
  if (In(p, kIir) & 0x30) return false;
  Pc().DisableInterrupts();
  p.SavedIer = In(p, kIer);
  Out(p, kIer, 0x0D);  // received data, line status, modem status; transmit stays off
  ReadPendingConditions(p);
  int vector = VectorOf(p.Irq);
  if (Pc().GetVector(vector) != UartInterrupt) {
    uart.SavedVectors[p.Irq] = Pc().GetVector(vector);
    Pc().SetVector(vector, UartInterrupt);
    if (p.Irq <= 7) {
      Pc().Out(0x21, static_cast<std::uint8_t>(Pc().In(0x21) & ~(1 << p.Irq)));
    } else {
      Pc().Out(0x21, static_cast<std::uint8_t>(Pc().In(0x21) & ~0x04));
      Pc().Out(0xA1, static_cast<std::uint8_t>(Pc().In(0xA1) & ~(1 << (p.Irq - 8))));
    }
  }
  Out(p, kMcr, 0x0B);  // DTR, RTS, OUT2
  p.Input = UartRing{};
  p.Output = UartRing{};
  p.Input.Buffer.assign(inputSize, 0);
  p.Output.Buffer.assign(outputSize, 0);
  p.Queued = 0;
  p.Open = true;
  Pc().EnableInterrupts();
  return true;
}

int UartDivisor(std::int32_t baud) {
  if (baud < 300) baud = 300;
  if (baud > 115200) baud = 115200;
  return static_cast<int>((115200 + baud / 2) / baud);
}

void UartSetSpeed(int port, std::int32_t baud, int dataBits, char parity, int stopBits) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return;
  Pc().DisableInterrupts();
  int divisor = UartDivisor(baud);
  std::uint8_t parityBits = 0x00;
  switch (parity) {
    case 'O': parityBits = 0x08; break;
    case 'E': parityBits = 0x18; break;
    case 'M': parityBits = 0x28; break;
    case 'S': parityBits = 0x38; break;
    default: break;
  }
  std::uint8_t lineControl = static_cast<std::uint8_t>(
      parityBits | (stopBits == 2 ? 0x04 : 0x00) | (dataBits >= 5 && dataBits <= 8 ? dataBits - 5 : 0x03));
  In(*p, kLsr);
  In(*p, kData);
  Out(*p, kLcr, lineControl);
  Out(*p, kLcr, static_cast<std::uint8_t>(lineControl | 0x80));
  Out(*p, kData, static_cast<std::uint8_t>(divisor & 0xFF));
  Out(*p, kIer, static_cast<std::uint8_t>((divisor >> 8) & 0xFF));
  Out(*p, kLcr, lineControl);
  ReadPendingConditions(*p);
  Out(*p, kMcr, 0x0B);
  RingClear(p->Input);
  RingClear(p->Output);
  p->Queued = 0;
  EndOfInterrupt();
  Pc().EnableInterrupts();
}

void UartClose(int port) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return;
  UartState& uart = TheUart();
  Pc().DisableInterrupts();
  Out(*p, kIer, p->SavedIer);
  p->Open = false;
  if (!OtherOpenPortOn(p->Irq, *p)) {
    if (p->Irq <= 7) {
      Pc().Out(0x21, static_cast<std::uint8_t>(Pc().In(0x21) | (1 << p->Irq)));
    } else {
      Pc().Out(0xA1, static_cast<std::uint8_t>(Pc().In(0xA1) | (1 << (p->Irq - 8))));
    }
    Pc().SetVector(VectorOf(p->Irq), uart.SavedVectors[p->Irq]);
    uart.SavedVectors[p->Irq] = nullptr;
  }
  ReadPendingConditions(*p);
  p->Input = UartRing{};
  p->Output = UartRing{};
  p->Queued = 0;
  // Modem control stays as it is: DTR remains up for the host.
  Pc().EnableInterrupts();
}

bool UartIsOpen(int port) { return OpenPort(port) != nullptr; }

void UartCloseAll() {
  for (int port = 1; port <= kUartPorts; ++port) UartClose(port);
}

bool UartSendNoWait(int port, unsigned char byte) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return false;
  Pc().DisableInterrupts();
  bool queued = !p->Output.Full;
  Queue(*p, byte);
  Pc().EnableInterrupts();
  return queued;
}

void UartSendWaiting(int port, unsigned char byte) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return;
  for (;;) {
    Pc().DisableInterrupts();
    if (!p->Output.Full) {
      Queue(*p, byte);
      Pc().EnableInterrupts();
      return;
    }
    Pc().EnableInterrupts();
    platform::SleepMs(1);
  }
}

bool UartWaitForLine(int port) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return false;
  for (;;) {
    Pc().DisableInterrupts();
    std::uint8_t msr = In(*p, kMsr);
    std::uint8_t lsr = In(*p, kLsr);
    Pc().EnableInterrupts();
    if ((msr & 0x10) && (lsr & 0x20)) return true;
    if (!(msr & 0x80)) return false;
    platform::SleepMs(1);
  }
}

unsigned char UartReceive(int port) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return 0;
  Pc().DisableInterrupts();
  unsigned char byte = RingTake(p->Input);
  Pc().EnableInterrupts();
  return byte;
}

bool UartByteWaiting(int port) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return false;
  Pc().DisableInterrupts();
  bool waiting = !p->Input.Empty;
  Pc().EnableInterrupts();
  return waiting;
}

bool UartCarrier(int port) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return false;
  Pc().DisableInterrupts();
  bool carrier = (In(*p, kMsr) & 0x80) != 0;
  Pc().EnableInterrupts();
  return carrier;
}

void UartDrain(int port) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return;
  for (;;) {
    Pc().DisableInterrupts();
    bool done = p->Output.Empty && !(In(*p, kIer) & kIerTransmit);
    Pc().EnableInterrupts();
    if (done || !UartCarrier(port)) return;
    platform::SleepMs(1);
  }
}

void UartClearInput(int port) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return;
  Pc().DisableInterrupts();
  RingClear(p->Input);
  ReadPendingConditions(*p);
  Pc().EnableInterrupts();
}

void UartClearOutput(int port) {
  UartPortState* p = OpenPort(port);
  if (p == nullptr) return;
  Pc().DisableInterrupts();
  RingClear(p->Output);
  p->Queued = 0;
  In(*p, kIir);
  In(*p, kMsr);
  In(*p, kLsr);
  Pc().EnableInterrupts();
}

void UartInterrupt() {
  UartState& uart = TheUart();
  bool handled = true;
  while (handled) {
    handled = false;
    for (UartPortState& p : uart.Ports) {
      if (!p.Open) continue;
      std::uint8_t id = In(p, kIir);
      if (id & 0x01) continue;  // nothing pending on this port
      switch (id & 0x06) {
        case 6:
          In(p, kLsr);
          PulseIer(p);
          break;
        case 4: {
          unsigned char byte = In(p, kData);
          RingPut(p.Input, byte);
          p.Input.Empty = false;
          PulseIer(p);
          break;
        }
        case 2:
          if (!p.Output.Empty) {
            Out(p, kData, RingTake(p.Output));
            --p.Queued;
          }
          p.Output.Full = false;
          p.Output.Overflow = false;
          TransmitInterruptFollowsOutput(p);
          break;
        default:
          TransmitInterruptFollowsOutput(p);
          break;
      }
      handled = true;
      break;  // start again from COM1
    }
  }
  EndOfInterrupt();
}

}  // namespace serial
