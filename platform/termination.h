// The one way out of the program. Every ending that "never returns" throws a
// Termination carrying the exit code; main() catches it, runs the exit chain
// and returns the code. Tests catch the same type. Nothing else in the
// program uses exceptions.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct Termination {
  int exitCode = 0;
};

[[noreturn]] void Terminate(int exitCode);

// A run-time fault with a Turbo-Pascal-style code (2 file not found,
// 5 access denied, 100 read error, 101 write error, ...). It ends the
// program through the same path; the exit chain sees the fault code.
struct RunFault {
  bool operator==(const RunFault&) const = default;
  int code = 0;
  std::string where;  // what the program can report in place of an address
};

[[noreturn]] void RunError(int code, const std::string& where);
// A non-zero file result (see dos_file.h) ends the program as that fault.
void CheckIo(int rc, const std::string& where);

// Runs the program's body and returns its exit code: its own result, or
// the code of the Termination that ended it. An allocation failure or any
// other exception that escapes the body ends it as run-time fault 203
// (heap overflow), so it is reported like every other fault instead of
// aborting the process with the in-use flag left behind.
int RunGuarded(const std::function<int()>& body);

// The fault being reported, if the program is ending by one (code 0 = none).
const RunFault& CurrentFault();
void ClearFault();

// Exit procedures run once, last registered first, when main() finishes.
void AddExitProc(std::function<void()> proc);
void RunExitChain();
void ClearExitChain();

}  // namespace platform
