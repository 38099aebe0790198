#include "bench/support/door_line.h"

#include <cctype>

#include "bench/support/bench_home.h"

namespace benchsupport {

std::string DoorLine::Visible(std::size_t from) const {
  const std::string& output = Output();
  std::string text;
  for (std::size_t i = from; i < output.size(); ++i) {
    if (output[i] == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
      i += 2;
      while (i < output.size() && !std::isalpha(static_cast<unsigned char>(output[i]))) ++i;
      continue;
    }
    text += output[i];
  }
  return text;
}

bool DoorLine::WaitForBytes(const std::string& raw, std::size_t from, int timeoutMs) {
  auto start = Clock::now();
  while (Output().find(raw, from) == std::string::npos) {
    if (MsSince(start) > timeoutMs) return false;
    ReadSome(50);
  }
  return true;
}

bool DoorLine::WaitForText(const std::string& text, std::size_t from, int timeoutMs) {
  auto start = Clock::now();
  while (Visible(from).find(text) == std::string::npos) {
    if (MsSince(start) > timeoutMs) return false;
    ReadSome(50);
  }
  return true;
}

bool DoorLine::Step(const std::string& bytes, const std::string& answer) {
  std::size_t from = Output().size();
  Send(bytes);
  return WaitForText(answer, from);
}

}  // namespace benchsupport
