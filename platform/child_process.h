// Running a child program through a command interpreter and waiting for
// it, the way the door runs archivers and transfer protocols.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What stands between a child program and a line that carries a protocol
// of its own (telnet): the child then gets a channel of its own, and the
// door's side of it is relayed to and from the line through these two
// translations while the child runs. The owner of the line implements it;
// the platform only moves the bytes.
class ChildRelay {
 public:
  virtual ~ChildRelay() = default;
  // The child's bytes as they must go out on the line.
  virtual void FromChild(std::string_view bytes, std::string& toLine) = 0;
  // The line's bytes as the child must read them; what the relay answers
  // on the line by itself goes to `toLine`.
  virtual void FromLine(std::string_view bytes, std::string& toChild, std::string& toLine) = 0;
};

// The caller's line as a child gets it: these descriptors become its
// standard input and output. -1 = none (the child gets /dev/null). With a
// relay the child gets a channel of its own instead (see ChildRelay).
struct ChildLine {
  int inFd = -1;
  int outFd = -1;
  ChildRelay* relay = nullptr;
};

struct ChildRun {
  int startError = 0;  // 2 not found, 3 path not found, 8 no memory, 5 access denied...
  // Low byte the return code; high byte 0 for a normal end, 1 for a child
  // ended by SIGINT, 2 for any other signal (then the signal number is the
  // low byte). Equals startError when the start failed. Through a command
  // interpreter (RunChild) an exit code of 129-192, the shell's report of a
  // program that signal code - 128 ended, counts as that signal.
  int exitStatus = 0;
};

// Runs `interpreter -c command` and waits for it. The child's standard
// input and output are the line's descriptors, or /dev/null; its standard
// error is the door's, unless that is a terminal or the line itself (a
// child's messages must not land in the caller's data stream or on the
// sysop's screen), in which case it is /dev/null too. A tty line gets back
// the settings it had before the child, whatever the child left. While it
// waits, `stopAsked` is consulted whenever a signal arrives; once it
// answers true the child and every process it started are sent SIGTERM,
// so a host ending the door does not wait for a transfer to finish.
// With a relay, the door's end of the child's channel and the line are
// relayed until the child ends (a tty line raw meanwhile), and the child's
// last bytes reach the line before RunChild returns. Without one the line
// is the child's, and the door only watches it. Either way a hang-up of
// the line ends the child the same way as a stop.
ChildRun RunChild(const std::string& interpreter, const std::string& command,
                  const ChildLine& line, const std::function<bool()>& stopAsked = {});

// Runs argv[0] (looked up on PATH) with its arguments in workDir and waits
// for it. The child inherits the standard input, output and error.
ChildRun RunInDirectory(const std::vector<std::string>& argv, const std::string& workDir);

// True when the shell would find the program: a name with a "/" that is
// an executable file, or a bare name found so on PATH.
bool ProgramFound(const std::string& program);

// The exit code a program passes on for a child's status: the return
// code, or 128 + the signal that ended it.
int ExitCodeOf(const ChildRun& run);

// The processes `pid` started, and the ones they started, as a process
// table laid out like /proc lists them (RunChild's stop ends them all). A
// process whose entry cannot be read, as when it ends while the table is
// read, is left out.
std::vector<int> DescendantsOf(int pid, const std::string& processTable = "/proc");

}  // namespace platform
