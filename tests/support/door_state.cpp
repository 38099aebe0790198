#include "tests/support/door_state.h"

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/visit_file.h"
#include "door/serial/port_layer.h"
#include "door/session/door_main.h"
#include "door/session/exit_door.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/ticker.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/local_keyboard.h"
#include "platform/random.h"
#include "platform/termination.h"

namespace testsupport {

void ResetAllDoorState() {
  session::ResetDoorState();
}

int ExitCodeOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const platform::Termination& t) {
    return t.exitCode;
  }
  return -1;
}

void TermTest::SetUp() {
  platform::SetProgramArgs(std::vector<std::string>{home + "veldrix"});
  platform::InstallClock(&clock);
  clock.Set(1996, 6, 1, 12, 0, 0);
  platform::InstallFossilDriver(&line);
  ResetAllDoorState();
  // The screens end the session as the door's start-up has them do.
  term::SetSessionEnding(session::ExitDoor);
  // The door's output window; row 25 belongs to the status line.
  platform::ConsoleWindow(1, 1, platform::kConsoleCols, 24);

  session::DoorSession& caller = session::TheSession();
  caller.UserName = "Test Caller";
  caller.ComPort = 1;
  caller.Baud = 19200;
  caller.GraphicsLevel = 3;
  caller.MinutesLeft = 60;
  caller.LocalSession = false;
  session::DoorConfig& config = session::WritableConfig();
  config.ColourUpper = 15;
  config.ColourLower = 7;
  config.ColourDigit = 14;
  config.ColourPunct = 9;
  config.ColourOther = 3;
  config.ColourBracket = 1;
  config.ColourBarText = 8;
  config.ColourShimmer = 1;
  config.StatusLine = 1;
  config.InactivityTimeout = 0;

  session::LoadVisit();  // an ending records the visit
  serial::UseFossil();
  term::PortAcquire();
  term::StartInputClock();
  line.ClearOutput();
  line.calls.clear();
}

void TermTest::TearDown() {
  platform::InstallFossilDriver(nullptr);
  platform::InstallClock(nullptr);
  ResetAllDoorState();
}

void TermTest::PlainCaller() { session::TheSession().GraphicsLevel = 1; }

void TermTest::LocalCaller() {
  session::TheSession().LocalSession = true;
  session::TheSession().Baud = 0;
  session::TheSession().ComPort = 0;
  // As start-up does for a local session: the local line instead of the fake one.
  serial::UseLocal();
  term::PortAcquire();
}

void TermTest::ClearSent() {
  Screen();  // the caller's screen keeps what was sent so far
  line.ClearOutput();
  fed_ = 0;
}

CallerScreen& TermTest::Screen() {
  std::string all = line.Output();
  if (all.size() > fed_) screen_.Feed(all.substr(fed_));
  fed_ = all.size();
  return screen_;
}

std::string TermTest::LogText() const {
  return homeDir.Read("VELDRIX.LOG");
}

}  // namespace testsupport
