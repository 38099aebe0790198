// The caller's line seen through the functions of a FOSSIL serial driver.
// On Linux the line is what the host hands a native door: the standard
// input and output (a pty, a serial tty, a pipe or a socket). The door's
// FOSSIL back end talks only to this interface; tests install a fake line.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/child_process.h"

namespace platform {

struct FossilStatus {
  bool DataReady = false;  // AH bit 0
  bool Carrier = false;    // AL bit 7
};

constexpr std::uint16_t kFossilSignature = 0x1954;

class FossilDriver {
 public:
  virtual ~FossilDriver() = default;
  // 04h: claims the line; returns kFossilSignature when the line is usable.
  virtual std::uint16_t Initialise() = 0;
  // 05h: gives the line back as it was found.
  virtual void Deinitialise() = 0;
  // 00h: lineCode = speed code + 03h (8N1). The requested speed comes along
  // because one speed code stands for two speeds (57600 shares 300's).
  virtual void SetSpeed(std::uint8_t lineCode, std::int32_t baud) = 0;
  // 01h: queues one byte; output is buffered and leaves in large writes.
  virtual void Send(unsigned char byte) = 0;
  // 02h: the next received byte, 0 when none is waiting.
  virtual unsigned char Receive() = 0;
  // 03h.
  virtual FossilStatus Status() = 0;
  // 08h: returns when everything queued has been sent.
  virtual void FlushOutput() = 0;
  // 09h and 0Ah.
  virtual void PurgeOutput() = 0;
  virtual void PurgeInput() = 0;
  // Hands the queued output to the line without waiting for it to drain;
  // called before every wait for input.
  virtual void Push() = 0;
  // The descriptor that becomes readable when the caller sends something,
  // -1 when there is none to wait on.
  virtual int InputFd() const = 0;
  // The next status looks at the line itself, even when a driver that
  // spaces out its looks has just looked: the door is about to wait, or has
  // been woken, and input may be there.
  virtual void LookNow() {}
  // The descriptors a child program (a transfer protocol) inherits as its
  // standard input and output while the door keeps its hands off the line;
  // none for a line that is not made of descriptors.
  virtual ChildLine LineForChild() const { return {}; }
};

// How many hang-up signals (SIGHUP, or SIGTERM from the host) the standard
// line has caught so far; read without touching the line.
int HangupSignals();

// A driver on the given descriptors, as the standard one works on 0 and 1.
std::unique_ptr<FossilDriver> NewDescriptorFossil(int inFd, int outFd);

// The driver in use: the standard input/output line unless one is installed.
FossilDriver& TheFossilDriver();
void InstallFossilDriver(FossilDriver* driver);  // nullptr restores stdio

// Whether fd is open in this process: a host may leave the caller's line
// open on a descriptor of its choice (the DOOR32.SYS comm handle).
bool DescriptorOpen(int fd);
// The standard line works on fd both ways instead of on 0 and 1; a
// negative fd gives it standard input and output back. Only before the
// line is first used.
void UseLineDescriptor(int fd);
// Whether standard error leads somewhere else than standard output and the
// line (another file, pipe or terminal), so that writing there cannot
// reach the caller.
bool StderrApartFromLine();

}  // namespace platform
