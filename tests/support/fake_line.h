// A caller's line for tests: bytes the caller types (optionally arriving
// at a later moment of the test clock), everything the door sent, a carrier
// switch, and the FOSSIL calls made, in order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/fossil_driver.h"

namespace testsupport {

class FakeLine : public platform::FossilDriver {
 public:
  // The caller types `bytes`; they arrive `afterMs` from now on the
  // current clock.
  void Type(const std::string& bytes, std::int64_t afterMs = 0);
  // The caller types `bytes` once the door has sent `outputBytes` bytes in
  // all (to stop a screen while it streams).
  void TypeAfterOutput(const std::string& bytes, size_t outputBytes);
  void DropCarrier() { carrier = false; }
  // The caller hangs up once the door has sent `outputBytes` bytes in all.
  void DropCarrierAfterOutput(size_t outputBytes) { dropAfterOutput_ = outputBytes; }
  // The caller hangs up as soon as the door has sent these bytes (the
  // first request after a transfer, say); "" = never.
  void DropCarrierAfterSending(const std::string& bytes) { dropAfterSending_ = bytes; }

  // Everything the door has sent and not purged, pushed or still queued.
  std::string Output() const { return sent + queued; }
  // Forgets what was sent so far (for checking the next bytes alone).
  void ClearOutput();
  bool InputPending() const { return !input.empty(); }

  std::uint16_t Initialise() override;
  void Deinitialise() override;
  void SetSpeed(std::uint8_t lineCode, std::int32_t baud) override;
  void Send(unsigned char byte) override;
  unsigned char Receive() override;
  platform::FossilStatus Status() override;
  void FlushOutput() override;
  void PurgeOutput() override;
  void PurgeInput() override;
  void Push() override;
  int InputFd() const override { return -1; }

  bool carrier = true;
  std::uint16_t initAnswer = platform::kFossilSignature;
  std::string sent;    // pushed to the line
  std::string queued;  // handed over, not pushed yet
  int pushes = 0;      // pushes that carried bytes: the write() calls a real line makes
  // "04", "05", "00:A3" (speed call with its line code), "08", "09", "0A".
  std::vector<std::string> calls;

 private:
  struct Arrival {
    std::int64_t atMs;
    unsigned char byte;
    size_t afterOutput = 0;
  };
  size_t totalOutput_ = 0;
  size_t dropAfterOutput_ = 0;  // 0 = never
  std::string dropAfterSending_;
  std::deque<Arrival> input;
};

}  // namespace testsupport
