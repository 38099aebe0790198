// A caller's telnet client in front of a program on the caller's side (rz
// or sz): the program gets a channel of its own, the door's side of the
// connection is un-escaped for it (doubled 0xFF made one, commands taken
// out and kept) and what it sends is escaped (0xFF doubled), with a few
// telnet commands of the client's own mixed in, one split over two writes.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// What the client sends before the program's first byte: answers to the
// door's offer (echo, go-ahead, binary both ways).
std::string TelnetAcceptance();

struct TelnetRun {
  int exitCode = -1;     // the program's; -1 after the time-out
  std::string commands;  // the door's telnet commands the client took out
};

// Runs argv in `dir` behind the client on the test's end of the line
// until the program ends (its last bytes passed on) or timeoutMs passed.
TelnetRun RunBehindTelnet(int lineFd, const std::string& dir, const std::vector<std::string>& argv,
                          int timeoutMs = 30000);

}  // namespace testsupport
