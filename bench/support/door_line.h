// The real door started as a host starts it, with the caller's line on a
// socketpair (the tests' DoorProcess): the benchmark plays the caller on
// the other end, waiting from a point of the output on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/door_process.h"

namespace benchsupport {

class DoorLine {
 public:
  // Runs the door of `home` there with the arguments, in a session of its
  // own; its standard error goes to home/.stderr.
  explicit DoorLine(const std::string& home, const std::vector<std::string>& args = {}) : door_(home, args) {}

  int Pid() const { return door_.Pid(); }
  int Fd() const { return door_.LineFd(); }
  const std::string& Output() const { return door_.Output(); }  // every byte the door sent

  // Reads what is there within timeoutMs; false when nothing came.
  bool ReadSome(int timeoutMs) { return door_.ReadSome(timeoutMs); }

  // What the caller reads from byte `from` on: escape sequences left out,
  // as tinted text is split by colour changes.
  std::string Visible(std::size_t from) const;

  // Waits until the bytes, or the visible text, appear from `from` on.
  bool WaitForBytes(const std::string& raw, std::size_t from = 0, int timeoutMs = 10000);
  bool WaitForText(const std::string& text, std::size_t from = 0, int timeoutMs = 10000);

  void Send(const std::string& bytes) { door_.Send(bytes); }

  // Sends the bytes and waits until the text appears in what follows.
  bool Step(const std::string& bytes, const std::string& answer);

  // Waits for the door to end (a minute at most): its exit code, or -1.
  int Wait() { return door_.Wait(60000); }

 private:
  testsupport::DoorProcess door_;
};

}  // namespace benchsupport
