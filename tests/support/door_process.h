// The real veldrix program started for an end-to-end test: copied into a
// home directory (its home is argv[0]'s directory), with one end of a
// socketpair as its standard input and output, the way a host hands a
// native door the caller's line. The test holds the other end: it sends
// keys and reads what the caller would receive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace testsupport {

// Runs a program to its end with the given arguments; returns its exit code.
int RunProgram(const std::vector<std::string>& argv);

// What the door gets as its standard input and output: a socketpair (a
// host's stdio door), a pseudo-terminal that is also its controlling
// terminal (a sysop's terminal, an 80x25 window), or one that is not (a
// terminal the door was started on from another session: its hang-up
// sends the door no SIGHUP).
enum class DoorLine { Socket, Terminal, ForeignTerminal };

class DoorProcess {
 public:
  // Copies veldrix into home and starts it there with the arguments (after
  // the program name), in `workDir` (the home when empty). With a `lineFd`
  // the socket is that descriptor of the door, as a DOOR32.SYS host leaves
  // it, and standard input and output are /dev/null. With a `gate` (a
  // named pipe) the program starts only once the pipe has been written and
  // closed, so several doors can be let go at one instant.
  DoorProcess(const std::string& home, const std::vector<std::string>& args,
              const std::string& workDir = "", DoorLine line = DoorLine::Socket,
              int lineFd = -1, const std::string& gate = "");
  ~DoorProcess();  // a door still running is killed
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  void Send(const std::string& bytes);
  // Reads until `text` has arrived (in the visible text) or timeoutMs
  // passed; true when it arrived.
  bool WaitFor(const std::string& text, int timeoutMs = 5000);
  // The same for bytes as they came (escape sequences included).
  bool WaitForBytes(const std::string& bytes, int timeoutMs = 5000);
  // Waits for the door to end (reading everything it sends meanwhile);
  // returns the exit code, or -1 after timeoutMs (the door is then killed).
  int Wait(int timeoutMs = 5000);
  // Closes the test's end of the line, as a caller hanging up.
  void HangUp();
  // Sends a signal to the door, as a host does when it ends a node.
  void Signal(int signalNumber);

  // The test's end of the caller's line, for a program that takes the
  // caller's side of a transfer (-1 after a hang-up).
  int LineFd() const { return fd_; }
  int Pid() const { return pid_; }
  // Reads what arrives within timeoutMs; true when bytes came.
  bool ReadSome(int timeoutMs);

  const std::string& Output() const { return output_; }  // everything received
  // What was received less its escape sequences (colour changes split
  // tinted text), so a message can be found as the caller reads it.
  std::string VisibleText() const;
  std::string ErrorText() const;                          // its standard error

 private:
  bool WaitUntil(const std::function<bool()>& arrived, int timeoutMs);

  int pid_ = -1;
  int fd_ = -1;
  int exitCode_ = -1;
  std::string output_;
  std::string errorPath_;
};

}  // namespace testsupport
