// The PC's I/O ports and interrupt controller as the UART back end sees
// them: port input and output, interrupts off and on, and the interrupt
// vector table. On Linux no door touches real hardware: the machine behind
// this interface is the emulated 8250 + 8259 of emulated_pc.h, which tests
// drive; the UART back end is never selected for a real session.
#pragma once

#include <cstdint>

namespace platform {

using InterruptHandler = void (*)();

class PcPorts {
 public:
  virtual ~PcPorts() = default;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
  virtual void DisableInterrupts() = 0;
  virtual void EnableInterrupts() = 0;
  virtual InterruptHandler GetVector(int vector) = 0;
  virtual void SetVector(int vector, InterruptHandler handler) = 0;
};

// The machine in use: an emulated PC with no UART attached unless one is
// installed.
PcPorts& ThePcPorts();
void InstallPcPorts(PcPorts* ports);  // nullptr restores the empty machine

}  // namespace platform
