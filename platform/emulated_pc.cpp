#include "platform/emulated_pc.h"

namespace platform {

namespace {

void BiosDefault() {}

EmulatedPc emptyMachine;
PcPorts* installed = nullptr;

}  // namespace

PcPorts& ThePcPorts() { return installed != nullptr ? *installed : emptyMachine; }
void InstallPcPorts(PcPorts* ports) { installed = ports; }

EmulatedPc::EmulatedPc() { vectors_.fill(BiosDefault); }

void EmulatedPc::AddUart(std::uint16_t base, int irq) {
  Uart uart;
  uart.base = base;
  uart.irq = irq;
  uarts_.push_back(uart);
}

EmulatedPc::Uart* EmulatedPc::Find(std::uint16_t port, int& offset) {
  for (Uart& uart : uarts_)
    if (port >= uart.base && port < uart.base + 8) {
      offset = port - uart.base;
      return &uart;
    }
  return nullptr;
}

EmulatedPc::Uart* EmulatedPc::ByBase(std::uint16_t base) {
  for (Uart& uart : uarts_)
    if (uart.base == base) return &uart;
  return nullptr;
}

const EmulatedPc::Uart* EmulatedPc::ByBase(std::uint16_t base) const {
  for (const Uart& uart : uarts_)
    if (uart.base == base) return &uart;
  return nullptr;
}

// The interrupt identification value: line status 6, received data 4,
// transmit holding register empty 2, modem status 0; 1 when none.
std::uint8_t EmulatedPc::Identify(const Uart& uart) const {
  if ((uart.ier & 0x04) && uart.overrun) return 6;
  if ((uart.ier & 0x01) && !uart.received.empty()) return 4;
  if ((uart.ier & 0x02) && uart.transmitReady) return 2;
  if ((uart.ier & 0x08) && uart.modemDelta) return 0;
  return 1;
}

std::uint8_t EmulatedPc::In(std::uint16_t port) {
  if (port == 0x21) return mask_[0];
  if (port == 0xA1) return mask_[1];
  int offset = 0;
  Uart* uart = Find(port, offset);
  if (uart == nullptr) return 0xFF;
  bool dlab = (uart->lcr & 0x80) != 0;
  switch (offset) {
    case 0: {
      if (dlab) return uart->dll;
      if (uart->received.empty()) return 0;
      unsigned char byte = uart->received.front();
      uart->received.pop_front();
      return byte;
    }
    case 1: return dlab ? uart->dlm : uart->ier;
    case 2: {
      std::uint8_t id = Identify(*uart);
      if (id == 2) uart->transmitReady = false;  // reading IIR clears a THRE interrupt
      return id;
    }
    case 3: return uart->lcr;
    case 4: return uart->mcr;
    case 5: {
      std::uint8_t lsr = 0x60;  // the transmitter is always done at once
      if (!uart->received.empty()) lsr |= 0x01;
      if (uart->overrun) lsr |= 0x02;
      uart->overrun = false;
      return lsr;
    }
    case 6: {
      std::uint8_t msr = uart->msr | (uart->modemDelta ? 0x01 : 0);
      uart->modemDelta = false;
      return msr;
    }
    default: return 0xFF;
  }
}

void EmulatedPc::Out(std::uint16_t port, std::uint8_t value) {
  if (port == 0x20 || port == 0xA0) {
    if (value == 0x20) inService_[port == 0x20 ? 0 : 1] = 0;
  } else if (port == 0x21 || port == 0xA1) {
    mask_[port == 0x21 ? 0 : 1] = value;
  } else {
    int offset = 0;
    Uart* uart = Find(port, offset);
    if (uart == nullptr) return;
    bool dlab = (uart->lcr & 0x80) != 0;
    switch (offset) {
      case 0:
        if (dlab) {
          uart->dll = value;
        } else {
          uart->sent += static_cast<char>(value);
          uart->transmitReady = true;  // sent at once: the register is empty again
        }
        break;
      case 1:
        if (dlab) {
          uart->dlm = value;
        } else {
          // Enabling the transmit interrupt with the register empty raises it.
          if ((value & 0x02) && !(uart->ier & 0x02)) uart->transmitReady = true;
          uart->ier = value & 0x0F;
        }
        break;
      case 3: uart->lcr = value; break;
      case 4: uart->mcr = value; break;
      default: break;
    }
  }
  Deliver();
}

void EmulatedPc::EnableInterrupts() {
  interruptsOn_ = true;
  Deliver();
}

void EmulatedPc::Deliver() {
  if (delivering_) return;
  delivering_ = true;
  bool again = true;
  while (again && interruptsOn_) {
    again = false;
    for (const Uart& uart : uarts_) {
      if (Identify(uart) == 1 || !(uart.mcr & 0x08)) continue;
      int irq = uart.irq;
      int controller = irq >= 8 ? 1 : 0;
      int bit = irq & 7;
      if (mask_[controller] & (1 << bit)) continue;
      if (controller == 1 && (mask_[0] & 0x04)) continue;
      if (inService_[controller] & (1 << bit)) continue;
      inService_[controller] = static_cast<std::uint16_t>(inService_[controller] | (1 << bit));
      ++delivered_;
      vectors_[irq < 8 ? 0x08 + irq : 0x70 + irq - 8]();
      again = true;
      break;
    }
  }
  delivering_ = false;
}

void EmulatedPc::Receive(std::uint16_t base, unsigned char byte) {
  Uart* uart = ByBase(base);
  if (uart == nullptr) return;
  if (!uart->received.empty()) uart->overrun = true;  // the old byte was never read
  uart->received.clear();
  uart->received.push_back(byte);
  Deliver();
}

std::string EmulatedPc::TakeSent(std::uint16_t base) {
  Uart* uart = ByBase(base);
  if (uart == nullptr) return "";
  std::string sent = uart->sent;
  uart->sent.clear();
  return sent;
}

void EmulatedPc::SetCarrier(std::uint16_t base, bool on) {
  Uart* uart = ByBase(base);
  if (uart == nullptr) return;
  uart->msr = static_cast<std::uint8_t>(on ? uart->msr | 0x80 : uart->msr & ~0x80);
  uart->modemDelta = true;
  Deliver();
}

void EmulatedPc::SetClearToSend(std::uint16_t base, bool on) {
  Uart* uart = ByBase(base);
  if (uart == nullptr) return;
  uart->msr = static_cast<std::uint8_t>(on ? uart->msr | 0x10 : uart->msr & ~0x10);
  uart->modemDelta = true;
  Deliver();
}

int EmulatedPc::Divisor(std::uint16_t base) const {
  const Uart* uart = ByBase(base);
  return uart == nullptr ? 0 : uart->dll | uart->dlm << 8;
}

std::uint8_t EmulatedPc::LineControl(std::uint16_t base) const {
  const Uart* uart = ByBase(base);
  return uart == nullptr ? 0 : uart->lcr;
}

std::uint8_t EmulatedPc::ModemControl(std::uint16_t base) const {
  const Uart* uart = ByBase(base);
  return uart == nullptr ? 0 : uart->mcr;
}

std::uint8_t EmulatedPc::InterruptEnable(std::uint16_t base) const {
  const Uart* uart = ByBase(base);
  return uart == nullptr ? 0 : uart->ier;
}

}  // namespace platform
