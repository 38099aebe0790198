#include "tests/support/fake_line.h"

#include <cstdio>

#include "platform/clock.h"

namespace testsupport {
namespace {

std::int64_t NowMs() { return platform::CurrentClock().MonotonicMs(); }

}  // namespace

void FakeLine::Type(const std::string& bytes, std::int64_t afterMs) {
  for (char c : bytes) input.push_back({NowMs() + afterMs, static_cast<unsigned char>(c)});
}

void FakeLine::TypeAfterOutput(const std::string& bytes, size_t outputBytes) {
  for (char c : bytes) input.push_back({NowMs(), static_cast<unsigned char>(c), outputBytes});
}

void FakeLine::ClearOutput() {
  sent.clear();
  queued.clear();
}

std::uint16_t FakeLine::Initialise() {
  calls.push_back("04");
  return initAnswer;
}

void FakeLine::Deinitialise() { calls.push_back("05"); }

void FakeLine::SetSpeed(std::uint8_t lineCode, std::int32_t) {
  char text[8];
  std::snprintf(text, sizeof text, "00:%02X", lineCode);
  calls.push_back(text);
}

void FakeLine::Send(unsigned char byte) {
  if (!carrier) return;
  queued.push_back(static_cast<char>(byte));
  ++totalOutput_;
  if (dropAfterOutput_ != 0 && totalOutput_ >= dropAfterOutput_) carrier = false;
  const std::size_t n = dropAfterSending_.size();
  if (n != 0 && queued.size() >= n && queued.compare(queued.size() - n, n, dropAfterSending_) == 0) {
    carrier = false;
    dropAfterSending_.clear();
  }
}

unsigned char FakeLine::Receive() {
  if (!Status().DataReady) return 0;
  unsigned char byte = input.front().byte;
  input.pop_front();
  return byte;
}

platform::FossilStatus FakeLine::Status() {
  platform::FossilStatus status;
  status.DataReady = !input.empty() && input.front().atMs <= NowMs() &&
                     input.front().afterOutput <= totalOutput_;
  status.Carrier = carrier;
  return status;
}

void FakeLine::FlushOutput() {
  calls.push_back("08");
  Push();
}

void FakeLine::PurgeOutput() {
  calls.push_back("09");
  queued.clear();
}

void FakeLine::PurgeInput() {
  calls.push_back("0A");
  input.clear();
}

void FakeLine::Push() {
  if (queued.empty()) return;
  sent += queued;
  queued.clear();
  ++pushes;
}

}  // namespace testsupport
