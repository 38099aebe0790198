// A door on its standard input/output, for measuring:
//   veldrix-term-bench idle           waits in GetKey until a key comes,
//                                     then reports the time and the CPU
//                                     time it used
//   veldrix-term-bench idle-local     the same for a local session,
//                                     the keyboard being standard input
//   veldrix-term-bench screen         draws one full screen, waits for a
//                                     key, and ends
// Run under run.sh, which gives it a line that stays open, sends the key
// that ends an idle wait, and counts the write() calls.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/serial/port_layer.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "platform/clock.h"
#include "platform/local_keyboard.h"
#include "platform/termination.h"

namespace {

double CpuSeconds() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

void OpenLine() {
  session::DoorSession& caller = session::TheSession();
  caller.UserName = "Bench Caller";
  caller.ComPort = 1;
  caller.Baud = 38400;
  caller.GraphicsLevel = 3;
  caller.MinutesLeft = 999;
  session::DoorConfig& config = session::WritableConfig();
  config.StatusLine = 1;
  config.InactivityTimeout = 0;
  config.ColourUpper = 15;
  config.ColourLower = 7;
  config.ColourDigit = 14;
  config.ColourPunct = 9;
  config.ColourOther = 3;
  config.ColourShimmer = 1;
  serial::UseFossil();
  if (!term::PortAcquire()) {
    std::fprintf(stderr, "no line\n");
    std::exit(1);
  }
  term::StartInputClock();
}

// The key wait sleeps until something is due or a key comes: run.sh
// sends one once the time is up.
int Idle() {
  double cpuBefore = CpuSeconds();
  std::int64_t start = platform::CurrentClock().MonotonicMs();
  try {
    term::GetKey();
  } catch (const platform::Termination&) {
    std::fprintf(stderr, "the wait ended the session\n");
    return 1;
  }
  double wall = (platform::CurrentClock().MonotonicMs() - start) / 1000.0;
  double cpu = CpuSeconds() - cpuBefore;
  std::fprintf(stderr, "idle: %.2f s waiting, %.4f s CPU, %.3f %% of one core\n", wall, cpu,
               100.0 * cpu / wall);
  return 0;
}

int Screen() {
  term::ShowHeader(false);
  for (int row = 3; row <= 22; ++row) {
    term::GotoXY(2, row);
    term::SendTinted("Board " + std::to_string(row) + ": The Sysop's Place, 555-0123, 14400 bps, Open 24h!");
    term::ClearEol();
  }
  term::ShowRule();
  term::GotoXY(2, 24);
  term::SendTinted("Press Any Key...");
  term::GetKey();
  term::TerminalExitHook();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "idle") == 0) {
    OpenLine();
    return Idle();
  }
  if (argc >= 2 && std::strcmp(argv[1], "idle-local") == 0) {
    session::TheSession().LocalSession = true;
    serial::UseLocal();
    term::PortAcquire();
    session::WritableConfig().StatusLine = 1;
    session::WritableConfig().InactivityTimeout = 0;
    session::TheSession().MinutesLeft = 999;
    platform::LocalKeyboardAttach(0);
    term::StartInputClock();
    return Idle();
  }
  if (argc >= 2 && std::strcmp(argv[1], "screen") == 0) {
    OpenLine();
    return Screen();
  }
  std::fprintf(stderr, "usage: veldrix-term-bench idle | idle-local | screen\n");
  return 2;
}
