#include "platform/termination.h"

#include <exception>
#include <new>
#include <vector>

#include "platform/run_error.h"

namespace platform {

namespace {
RunFault fault;
std::vector<std::function<void()>> exitProcs;
}  // namespace

void Terminate(int exitCode) { throw Termination{exitCode}; }

void RunError(int code, const std::string& where) {
  fault.code = code;
  fault.where = where;
  throw Termination{code};
}

void CheckIo(int rc, const std::string& where) {
  if (rc != 0) RunError(rc, where);
}

int RunGuarded(const std::function<int()>& body) {
  std::string what;
  try {
    return body();
  } catch (const Termination& ending) {
    return ending.exitCode;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  // Reported where the fault's address would stand; kept short, as it is
  // not the program's own text.
  fault.code = kHeapOverflow;
  fault.where = what.substr(0, 40);
  return kHeapOverflow;
}

const RunFault& CurrentFault() { return fault; }

void ClearFault() { fault = RunFault{}; }

void AddExitProc(std::function<void()> proc) { exitProcs.push_back(std::move(proc)); }

void RunExitChain() {
  // A procedure may end the program again (a fault inside the exit chain);
  // the rest of the chain still runs, as the DOS exit chain did.
  while (!exitProcs.empty()) {
    auto proc = std::move(exitProcs.back());
    exitProcs.pop_back();
    try {
      proc();
    } catch (const Termination&) {
    }
  }
}

void ClearExitChain() { exitProcs.clear(); }

}  // namespace platform
