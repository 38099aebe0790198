// Running a child program through a command interpreter and waiting for
// it, the way the door runs archivers and transfer protocols.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The caller's line as a child gets it: these descriptors become its
// standard input and output. -1 = none (the child gets /dev/null).
struct ChildLine {
  int inFd = -1;
  int outFd = -1;
};

struct ChildRun {
  int startError = 0;  // 2 not found, 3 path not found, 8 no memory, 5 access denied...
  // Low byte the return code; high byte 0 for a normal end, 1 for a child
  // ended by SIGINT, 2 for any other signal (then the signal number is the
  // low byte). Equals startError when the start failed.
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
ChildRun RunChild(const std::string& interpreter, const std::string& command,
                  const ChildLine& line, const std::function<bool()>& stopAsked = {});

// Runs argv[0] (looked up on PATH) with its arguments in workDir and waits
// for it. The child inherits the standard input, output and error.
ChildRun RunInDirectory(const std::vector<std::string>& argv, const std::string& workDir);

// The exit code a program passes on for a child's status: the return
// code, or 128 + the signal that ended it.
int ExitCodeOf(const ChildRun& run);

}  // namespace platform
