// An emulated PC for the UART back end: 8250-type UARTs at chosen base
// addresses and IRQ lines, and the two cascaded 8259 interrupt controllers
// (ports 20h/21h and A0h/A1h). An interrupt is delivered as on the PC: the
// UART's condition is enabled in its IER, OUT2 of its modem control gates
// its line, the line is unmasked (and, from IRQ 8 up, the cascade too),
// interrupts are on and the line is not in service; the handler in the
// vector (08h + IRQ, or 70h + IRQ - 8) then runs at once, and the line
// stays in service until an end-of-interrupt.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/pc_ports.h"

namespace platform {

class EmulatedPc : public PcPorts {
 public:
  EmulatedPc();
  // A UART at `base` on `irq`, with carrier and clear-to-send up.
  void AddUart(std::uint16_t base, int irq);

  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;
  void DisableInterrupts() override { interruptsOn_ = false; }
  void EnableInterrupts() override;
  InterruptHandler GetVector(int vector) override { return vectors_[vector & 0xFF]; }
  void SetVector(int vector, InterruptHandler handler) override { vectors_[vector & 0xFF] = handler; }

  // The line side, for tests.
  void Receive(std::uint16_t base, unsigned char byte);  // a byte arrives
  std::string TakeSent(std::uint16_t base);              // what the UART sent
  void SetCarrier(std::uint16_t base, bool on);
  void SetClearToSend(std::uint16_t base, bool on);

  // What the door left in the chips.
  int Divisor(std::uint16_t base) const;
  std::uint8_t LineControl(std::uint16_t base) const;
  std::uint8_t ModemControl(std::uint16_t base) const;
  std::uint8_t InterruptEnable(std::uint16_t base) const;
  std::uint8_t PicMask(int controller) const { return controller == 0 ? mask_[0] : mask_[1]; }
  int Interrupts() const { return delivered_; }

 private:
  struct Uart {
    std::uint16_t base = 0;
    int irq = 0;
    std::uint8_t ier = 0, lcr = 0, mcr = 0, msr = 0x90;  // CTS and DCD
    std::uint8_t dll = 0, dlm = 0;
    std::deque<unsigned char> received;  // the receive buffer holds one byte on an 8250
    bool overrun = false;
    bool transmitReady = true;  // a THRE interrupt is pending
    bool modemDelta = false;
    std::string sent;
  };

  Uart* Find(std::uint16_t port, int& offset);
  Uart* ByBase(std::uint16_t base);
  const Uart* ByBase(std::uint16_t base) const;
  std::uint8_t Identify(const Uart& uart) const;
  void Deliver();

  std::vector<Uart> uarts_;
  std::array<InterruptHandler, 256> vectors_{};
  std::array<std::uint8_t, 2> mask_{{0xFF, 0xFF}};
  std::array<std::uint16_t, 2> inService_{};
  bool interruptsOn_ = true;
  bool delivering_ = false;
  int delivered_ = 0;
};

}  // namespace platform
