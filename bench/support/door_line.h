// The real door started as a host starts it, with the caller's line on a
// socketpair: the benchmark plays the caller on the other end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace benchsupport {

struct DoorLine {
  pid_t pid = -1;
  int fd = -1;
  std::string output;  // every byte the door sent

  // Runs home + "veldrix" (or `program`) in `home`, in a session of its own.
  explicit DoorLine(const std::string& home, const std::string& program = "");

  // Reads what is there within timeoutMs; false when nothing came.
  bool ReadSome(int timeoutMs);

  // What the caller reads from byte `from` on: escape sequences left out,
  // as tinted text is split by colour changes.
  std::string Visible(std::size_t from) const;

  // Waits until the bytes, or the visible text, appear from `from` on.
  bool WaitForBytes(const std::string& raw, std::size_t from = 0, int timeoutMs = 10000);
  bool WaitForText(const std::string& text, std::size_t from = 0, int timeoutMs = 10000);

  void Send(const std::string& bytes);

  // Sends the bytes and waits until the text appears in what follows.
  bool Step(const std::string& bytes, const std::string& answer);

  // Waits for the door to end and closes the line: its exit code, or -1.
  int Wait();
};

}  // namespace benchsupport
