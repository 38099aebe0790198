#include "door/session/door_init.h"

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/drop_file.h"
#include "door/context/local_notice.h"
#include "door/serial/del_key_line.h"
#include "door/serial/line_filters.h"
#include "door/serial/port_layer.h"
#include "door/serial/telnet_line.h"
#include "door/serial/utf8_line.h"
#include "door/session/run_fault.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/local_screen.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_presenter.h"
#include "platform/end_signals.h"
#include "platform/environment.h"
#include "platform/fossil_driver.h"
#include "platform/spy_link.h"
#include "platform/termination.h"

namespace session {

namespace {

// The sysop's terminal shows the console only in a local session, where
// standard input/output is that terminal; in a remote session it is the
// caller's line.
void StartLocalScreen() {
  if (!TheSession().LocalSession) return;
  platform::CatchEndSignals(0);  // standard input is the sysop's terminal
  if (TheConfig().LocalScreenOff) return;
  if (platform::PresenterStart(0, 1)) platform::AddExitProc(platform::PresenterStop);
}

void LocalScreenRows1To24() {
  platform::ConsoleWindow(1, 1, platform::kConsoleCols, platform::kConsoleRows - 1);
  platform::ConsoleClrScr();
}

[[noreturn]] void LineFailure() {
  const std::string indent(13, ' ');
  const std::string rule(51, '\xC4');
  LocalNotice("");
  LocalNotice(indent + "\xDA" + rule + "\xBF");
  LocalNotice(indent + "\xB3  Unable to initialise the FOSSIL driver.  Please  \xB3");
  LocalNotice(indent + "\xB3 check to make sure that it is installed properly. \xB3");
  LocalNotice(indent + "\xC0" + rule + "\xD9");
  HostNotice("Unable to initialise the FOSSIL driver: the caller's line cannot be used.");
  WriteLog("FOSSIL initialisation failure.  Terminating program.");
  WriteLog("");
  platform::SleepMs(1500);
  platform::Terminate(1);
}

// A DOOR32.SYS host leaves the caller's line open on a descriptor of its
// own; one that is not open leaves the line on standard input/output.
void TakeHandedLine() {
  const int handle = TheSession().LineHandle;
  if (handle < 0) return;
  if (platform::DescriptorOpen(handle)) {
    platform::UseLineDescriptor(handle);
  } else {
    WriteLog("DOOR32.SYS comm handle " + std::to_string(handle) +
             " is not open; using stdin/stdout.");
  }
}

// UTF-8 on the door's side of telnet: telnet carries the caller's bytes,
// whatever their encoding. The DEL reading sits on the door's side of both:
// /DB or /DD decide it, else /U makes DEL Backspace and /T leaves it to the
// type the caller's terminal names.
void AddLineFilters() {
  const DoorConfig& c = TheConfig();
  if (c.DelKey != 0 || c.Utf8Line || c.TelnetLine) {
    serial::AddLineFilter(serial::NewDelKeyLine());
    serial::SetDelReading(c.DelKey == 'B' || (c.DelKey == 0 && c.Utf8Line), c.DelKey != 0);
  }
  if (c.Utf8Line) serial::AddLineFilter(serial::NewUtf8Line());
  if (c.TelnetLine) serial::AddLineFilter(serial::NewTelnetLine());
}

// The one place that chooses the caller's line: a local session gets the
// local line (carrier, every byte taken, no input), a caller the FOSSIL
// line (standard input and output, or the descriptor a DOOR32.SYS host
// left open, with the telnet and UTF-8 filters asked for), which must
// answer.
void OpenCallerLine() {
  if (TheSession().LocalSession) {
    serial::UseLocal();
    term::PortAcquire();
    return;
  }
  TakeHandedLine();
  AddLineFilters();
  serial::UseFossil();
  if (!term::PortAcquire()) LineFailure();
}

// In a remote session no sysop watches the door's standard output, so the
// console goes to a spy viewer through the node's socket in the home
// directory, removed at exit.
void StartSpyLink() {
  if (TheSession().LocalSession || platform::PresenterActive()) return;
  std::string path = platform::SpySocketPath(platform::HomeDir(), TheSession().NodeNumber);
  std::string why;
  if (platform::SpyListen(path, TheSession().NodeNumber, &why)) {
    platform::AddExitProc(platform::SpyStop);
  } else if (!why.empty()) {
    WriteLog("No spy link for this session: " + why + ".");
  }
}

// The terminal's exit hook closes the caller's line; a pending run-time
// fault is reported first, while the caller can still read it.
void TerminalExit() {
  try {
    ReportRunFault();
  } catch (const platform::Termination&) {
    // the caller hung up during the report; the line is still closed below
  }
  term::TerminalExitHook();
}

// A host marks a local session in the drop file (DOOR.SYS COM0:, DORINFO
// LOCAL or 0 BAUD, DOOR32.SYS comm type 0). With a terminal on standard input and output that is
// the sysop at the keyboard: the local screen and the end signals start
// as they do for /L. Without one, the host has still handed the door a
// line there (a local logon at a host's own console, a test run): it is
// served as the caller's line, which a hang-up or SIGTERM ends.
void ChooseDropFileLocal(bool localSwitch) {
  DoorSession& s = TheSession();
  if (localSwitch || !s.LocalSession) return;
  if (!platform::IsTerminal(0) || !platform::IsTerminal(1)) {
    s.LocalSession = false;
    s.LocalOnLine = true;
    SetNoticeToStderr(false);
    return;
  }
  SetNoticeToStderr(true);
  StartLocalScreen();
  // Once more after the screen starts: the line's exit hook and the fault
  // report must run before the screen stops (both run only once).
  platform::AddExitProc(TerminalExit);
}

}  // namespace

void DoorInit(const std::vector<std::string>& args) {
  DoorSession& s = TheSession();
  DoorConfig& c = WritableConfig();
  term::ResetInterpreter();
  term::SetLocalAnsi(false);
  LocalScreenRows1To24();

  s.NodeNumber = 1;
  s.ComPort = 0;

  serial::PortTable table = serial::PortTableGet();
  ReadSwitches(args);
  SetNoticeToStderr(s.LocalSession);
  StartLocalScreen();
  // Installed after the sysop's screen starts, so it runs before that
  // screen stops and a fault report in a local session stays visible.
  platform::AddExitProc(TerminalExit);
  ReadConfigFile();
  ArmFaultSignals();
  for (int i = 0; i < 4; ++i) {
    table.Address[i] = c.PortBase[i];
    table.Irq[i] = c.PortIrq[i];
  }

  LocalScreenRows1To24();
  term::SetLocalFore(7);
  term::SetLocalBack(0);
  term::StartInputClock();

  const bool localSwitch = s.LocalSession;
  ReadDropFile();
  ChooseDropFileLocal(localSwitch);
  if (s.LocalSession && s.UserName.empty()) s.UserName = c.SysopName.str().substr(0, 30);

  serial::PortTableSet(table);
  OpenCallerLine();
  if (c.ForceAnsiLocal && s.LocalSession) s.GraphicsLevel = 5;
  term::DesqviewAware();

  term::AssumeDefaultColours();
  if (s.GraphicsLevel == 3) {
    term::SetFore(15);
    term::SetBack(0);
  }
  if (s.NodeNumber == 0) s.NodeNumber = 1;
  StartSpyLink();

  term::UseMultiplexSlice(c.MultiplexSlice);
  term::ShowMultitasker();
  term::StartInputClock();

  store::ResetSearch(c.SearchFields);
  c.LogViewKey = 'L';
}

}  // namespace session
