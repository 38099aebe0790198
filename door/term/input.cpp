#include "door/term/input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/serial/port_layer.h"
#include "door/term/local_screen.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "door/term/ticker.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_viewer.h"
#include "platform/end_signals.h"
#include "platform/local_keyboard.h"
#include "platform/termination.h"
#include "platform/wait_input.h"

namespace term {
namespace {

// Ctrl-A and Ctrl-N never reach a screen: the key read takes and drops them.
constexpr unsigned char kCtrlA = 1, kCtrlN = 14;

bool LocalSession() { return session::TheSession().LocalSession; }

// A local session has no line to lose; ended from outside or by the
// sysop's terminal closing, it leaves as a hang-up does.
void CheckLocalEnd() {
  if (LocalSession() && platform::EndSignalled()) CarrierLostExit();
}

void CheckInactivity(int column) {
  std::uint16_t timeout = session::TheConfig().InactivityTimeout;
  if (timeout != 0 && SecondsSince(TheInput().LastActivity) > timeout) InactivityExit(column);
}

// Reads one key of the local keyboard: an extended key is 0 and its scan
// code, which goes to the sysop-key dispatcher first.
unsigned char ReadLocalKey() {
  InputState& input = TheInput();
  unsigned char key = platform::LocalReadKey();
  if (key == 0 && platform::LocalKeyPressed()) {
    key = platform::LocalReadKey();
    input.FromExtended = true;
    unsigned char replacement = key;
    if (TheInput().Dispatcher != nullptr && TheInput().Dispatcher(key, replacement)) {
      input.FromExtended = false;
      key = replacement;
    }
  }
  return key;
}

std::int64_t NowMs() { return platform::CurrentClock().MonotonicMs(); }
// The timers keep TimerSeconds readings, which are whole milliseconds.
std::int64_t MsOf(double timerSeconds) { return std::llround(timerSeconds * 1000.0); }

// The status line's clock shows the session's seconds: it changes when the
// next whole second since the start-up begins.
std::int64_t NextClockSecondMs(const InputState& input, std::int64_t afterMs) {
  const std::int64_t start = MsOf(input.StartTimer);
  if (afterMs < start) return start;
  return start + ((afterMs - start) / 1000 + 1) * 1000;
}

// When the status line must be redrawn next. While someone sees it (the
// sysop's terminal, a spy viewer) that is its clock's next second; while
// nobody does, only its time-limit test is due, at the minute the limit
// runs out.
std::int64_t StatusDueMs(const InputState& input) {
  if (input.StatusSeen) return NextClockSecondMs(input, input.LastStatusMs);
  const int minutes = session::TheSession().MinutesLeft + input.TimeAdjust;
  const std::int64_t limitMs = MsOf(input.StartTimer) + static_cast<std::int64_t>(minutes) * 60000;
  return limitMs > input.LastStatusMs ? limitMs : NextClockSecondMs(input, input.LastStatusMs);
}

// The first moment something in the wait is due: the ticker's next step
// (it runs once more than six seconds have passed), the inactivity
// time-out (once more than its seconds have passed), the status line.
std::int64_t NextDueMs(const InputState& input) {
  std::int64_t due = MsOf(input.LastTicker) + 6001;
  const std::uint16_t timeout = session::TheConfig().InactivityTimeout;
  if (timeout != 0) due = std::min(due, MsOf(input.LastActivity) + timeout * 1000 + 1);
  if (session::TheConfig().StatusLine != 0) due = std::min(due, StatusDueMs(input));
  return due;
}

// Redraws the status line when it is due; the wait's first pass always
// does (the redraw makes the time-limit test at every key), and so does the
// first pass after a viewer has come to see it.
void StatusLinePass(InputState& input, bool firstPass) {
  if (session::TheConfig().StatusLine == 0) return;
  const bool seen = platform::ConsoleWatched();
  const bool newlySeen = seen && !input.StatusSeen;
  input.StatusSeen = seen;
  if (!firstPass && !newlySeen && NowMs() < StatusDueMs(input)) return;
  input.LastStatusMs = NowMs();
  RedrawStatusLine();
}

// One pass of the wait loop; returns the byte read, 0 for none.
unsigned char WaitPass(bool firstPass) {
  InputState& input = TheInput();
  CheckInactivity(2);
  CheckLocalEnd();
  if (SecondsSince(input.LastTicker) > 6.0) {
    if (input.TickerMode != kTickerFullScreen && input.TickerMode != kTickerChat) Ticker();
    input.LastTicker = TimerSeconds();
  }
  unsigned char byte = 0;
  if (!serial::PortCarrier()) CarrierLostExit();
  bool fromPort = false;
  if (input.HeldRemote) {
    byte = input.HeldByte;
    input.HeldRemote = false;
    fromPort = true;
  } else {
    fromPort = ReadRemoteKey(byte);
  }
  input.FromRemote = fromPort;
  if (platform::LocalKeyPressed()) {
    if (fromPort) {
      input.HeldRemote = true;
      input.HeldByte = byte;
      input.FromRemote = false;
    }
    byte = ReadLocalKey();
  }
  if (firstPass && byte == 0) {
    // The door is about to wait: what it drew goes out now, in one piece,
    // to the caller and to the sysop's viewers, ahead of the status line.
    serial::PortPush();
    platform::RefreshViewers();
  }
  StatusLinePass(input, firstPass);
  return byte;
}

// Waits for a key in one poll() at a time, each until the next thing is
// due or input arrives: an idle door wakes for the ticker's steps and, while
// someone sees the status line, once a second.
unsigned char WaitForByte() {
  InputState& input = TheInput();
  input.FromRemote = false;
  input.FromExtended = false;
  // A key already there is read in the first pass, not after a slice.
  serial::PortLookNow();
  unsigned char key = WaitPass(true);
  while (key == 0) {
    if (!input.HeldRemote) {
      // The slice sends what the status line's redraw changed, then sleeps.
      const std::int64_t wait = NextDueMs(input) - NowMs();
      GiveTimeSlice(static_cast<int>(std::clamp<std::int64_t>(wait, 1, 24 * 3600 * 1000)));
    }
    key = WaitPass(false);
  }
  input.LastActivity = TimerSeconds();
  return key;
}

// Waits at most `ms` for the next byte of an escape sequence. A terminal
// sends a cursor key in one piece, so the wait ends as soon as the byte is
// there instead of always lasting the whole time; a lone ESC still waits
// the full 35 + 30 ms before it counts as the Escape key.
bool FollowsWithin(int ms) {
  platform::Clock& clock = platform::CurrentClock();
  const std::int64_t start = clock.MonotonicMs();
  while (!KeyWaiting()) {
    std::int64_t left = ms - (clock.MonotonicMs() - start);
    if (left <= 0) return false;
    platform::WaitForInput(static_cast<int>(left), !LocalSession());
    serial::PortLookNow();  // the wait may have ended because the byte came
  }
  return true;
}

// The key of "ESC [ ... final" or "ESC O ... final" (xterm, PuTTY, tmux,
// the Linux console, ANSI-BBS terminals); 0 for a sequence the door does
// not know, which is no key at all: read as Escape, PgUp, F1 or Insert
// asked to leave the door or to give up a form.
unsigned char SequenceKey(const std::string& parameters, int final) {
  const int n = std::atoi(parameters.c_str());  // the first parameter
  if (final == '~') {
    switch (n) {
      case 1: case 7: return kKeyHome;
      case 4: case 8: return kKeyEnd;
      case 3: return kKeyDelete;
      case 5: return kKeyPageUp;
      case 6: return kKeyPageDown;
      case 11: return kKeyHelp;  // F1 of VT220-style keyboards
      default: return 0;
    }
  }
  switch (final) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'K': case 'F': return kKeyEnd;
    case 'V': return kKeyPageUp;   // ANSI-BBS terminals (SyncTERM)
    case 'U': return kKeyPageDown;
    case 'P': return kKeyHelp;     // ESC O P, and xterm's modified F1
    default: return 0;
  }
}

unsigned char RemoteEscape() {
  const std::int64_t escapeAt = platform::CurrentClock().MonotonicMs();
  if (!FollowsWithin(35) && !FollowsWithin(30)) return kKeyEscape;
  // The bytes after the first: on a byte-paced link they may still be on
  // their way, so each gets what is left of the 35 + 30 ms; -1 when none
  // came by then (a lone "ESC [" no longer waits for, and eats, the next key).
  auto next = [escapeAt]() -> int {
    std::int64_t left = 65 - (platform::CurrentClock().MonotonicMs() - escapeAt);
    if (left > 0 ? FollowsWithin(static_cast<int>(left)) : KeyWaiting()) return WaitForByte();
    return -1;
  };
  int c = WaitForByte();
  if (c != '[' && c != 'O') {
    // ESC and one key (ESC A, as VT52 cursor keys and the DOS door read
    // them; one digit before the letter is skipped); anything else is the
    // Escape key.
    if (c >= '1' && c <= '9') c = next();
    if (c < 0) return kKeyEscape;
    const unsigned char key = SequenceKey("", c);
    const bool cursorKey = key == kKeyUp || key == kKeyDown || key == kKeyRight ||
                           key == kKeyLeft || key == kKeyHome || key == kKeyEnd;
    return cursorKey ? key : static_cast<unsigned char>(kKeyEscape);
  }
  const bool csi = c == '[';
  c = next();
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (csi && c == '[') {
    c = next();
    if (c < 0) return kKeyEscape;
    return c == 'A' ? kKeyHelp : 0;
  }
  // A sequence is read to its final byte, so the rest of one the door does
  // not know (F5 is ESC [ 1 5 ~) never arrives as keys of its own.
  std::string parameters;
  while (c >= 0x20 && c <= 0x3F) {
    parameters += static_cast<char>(c);
    c = next();
  }
  // Cut short, or broken off by a byte no sequence holds: the Escape key.
  if (c < 0x40 || c > 0x7E) return kKeyEscape;
  return SequenceKey(parameters, c);
}

unsigned char LocalExtended(unsigned char scan) {
  switch (scan) {
    case 72: return kKeyUp;
    case 80: return kKeyDown;
    case 77: return kKeyRight;
    case 75: return kKeyLeft;
    case 83: return kKeyDelete;
    case 71: return kKeyHome;
    case 79: return kKeyEnd;
    default: return 0;
  }
}

// Bytes the key read takes and throws away (a telnet client's Enter is CR
// NUL): counted as a waiting key, they made the read that followed block.
bool Swallowed(int byte) { return byte == 0 || byte == kCtrlA || byte == kCtrlN; }

// Whether the caller has sent a key. The byte is taken and held for the
// next key read, so one that would be swallowed goes now instead.
bool CallerKeyWaiting() {
  InputState& input = TheInput();
  while (!input.HeldRemote && serial::PortByteWaiting()) {
    unsigned char byte = serial::PortReceive();
    if (Swallowed(byte)) continue;
    input.HeldRemote = true;
    input.HeldByte = byte;
  }
  return input.HeldRemote;
}

bool CountsAsWaiting(int scan) {
  return scan == 46 || scan == 72 || scan == 75 || scan == 77 || scan == 80;
}

}  // namespace

bool IsCallerOnlyKey(unsigned char key) {
  return key == kKeyPageUp || key == kKeyPageDown || key == kKeyHelp;
}

InputState& TheInput() {
  static InputState state;
  return state;
}

void ResetInput() { TheInput() = InputState{}; }

void SetTickerMode(std::uint8_t mode) { TheInput().TickerMode = mode; }

void DropHeldRemote() { TheInput().HeldRemote = false; }

void AdjustTime(int minutes) {
  TheInput().TimeAdjust = static_cast<std::int16_t>(TheInput().TimeAdjust + minutes);
}

void MarkActivity() { TheInput().LastActivity = TimerSeconds(); }
void TickerSoon() { TheInput().LastTicker = TimerSeconds() - 5.0; }
void ClearExtended() { TheInput().FromExtended = false; }

void TickerDrawn() {
  InputState& input = TheInput();
  if (SecondsSince(input.LastTicker) > 6.0) input.LastTicker = TimerSeconds();
}

void StartInputClock() {
  InputState& input = TheInput();
  platform::DateTime now = platform::Now();
  input.StartHour = now.hour;
  input.StartMinute = now.minute;
  input.StartSecond = now.second;
  input.LastActivity = input.LastTicker = input.StartTimer = TimerSeconds();
  input.TimeAdjust = 0;
}

unsigned char GetKey() {
  for (;;) {
    unsigned char b = WaitForByte();
    if (b == kCtrlN) b = kCtrlA;
    unsigned char result;
    if (b == kKeyEscape && TheInput().FromRemote) {
      result = RemoteEscape();
    } else if (TheInput().FromExtended && !TheInput().FromRemote) {
      result = LocalExtended(b);
    } else {
      result = IsCallerOnlyKey(b) ? 0 : b;
    }
    if (result != 0 && result != kCtrlA) return result;
  }
}

bool KeyWaiting() {
  InputState& input = TheInput();
  CheckInactivity(3);
  CheckLocalEnd();
  if (SecondsSince(input.LastTicker) > 6.0) {
    if (input.TickerMode == kTickerOther) Ticker();
    input.LastTicker = TimerSeconds();
  }
  bool waiting = CallerKeyWaiting();
  // A local 0 starts an extended key; only 1 and 14 are swallowed there.
  while (!waiting && platform::LocalKeyPressed() && platform::LocalPeekKey(0) != 0 &&
         Swallowed(platform::LocalPeekKey(0)))
    platform::LocalReadKey();
  if (!waiting && platform::LocalKeyPressed()) {
    int key = platform::LocalPeekKey(0);
    if (key != 0) {
      waiting = true;
    } else {
      int scan = platform::LocalPeekKey(1);
      if (CountsAsWaiting(scan)) {
        waiting = true;
      } else {
        // Any other extended key is the sysop's: it acts now, and whatever
        // else was typed at the local keyboard is dropped with it.
        if (scan >= 0 && TheInput().Dispatcher != nullptr) {
          unsigned char ignored = 0;
          platform::LocalReadKey();
          platform::LocalReadKey();
          TheInput().Dispatcher(static_cast<unsigned char>(scan), ignored);
        }
        while (platform::LocalKeyPressed()) platform::LocalReadKey();
      }
    }
  }
  if (input.TickerMode != kTickerOther && SecondsSince(input.LastTicker) > 6.0)
    input.LastTicker = TimerSeconds() - 5.0;
  return waiting;
}

Elapsed TimeElapsed(int nh, int nm, int ns, int sh, int sm, int ss) {
  if (nh < sh) nh += 24;
  std::int32_t d = (nh * 3600 + nm * 60 + ns) - (sh * 3600 + sm * 60 + ss);
  Elapsed e;
  e.Hours = d >= 3600 ? d / 3600 : 0;
  d -= (d / 3600) * 3600;
  e.Minutes = d >= 60 ? d / 60 : 0;
  e.Seconds = d - (d / 60) * 60;
  return e;
}

std::int16_t TimeRemaining() {
  const InputState& input = TheInput();
  int minutesUsed = static_cast<int>(SecondsSince(input.StartTimer) / 60.0);
  int left = session::TheSession().MinutesLeft - minutesUsed + input.TimeAdjust;
  return static_cast<std::int16_t>(left);
}

void CarrierLostExit() {
  platform::ConsoleWriteText("\r\nCarrier dropped, returning to BBS...\r\n");
  if (!session::TheSession().TurnedAway) session::WriteLog("Lost carrier.");
  EndSession(true);
}

void InactivityExit(int column) {
  GotoXY(column, 24);
  SendTinted("WARNING!  Brain Inactivity!  Returning To BBS...");
  ClearEol();
  session::WriteLog("User ejected from Veldrix due to inactivity.");
  EndSession(true);
}

void TimeLimitExit() {
  NormalCursor();
  GotoXY(2, 24);
  SetColour(14, 0);
  ClearEol();
  SendText("***  Time limit exceeded!  ***");
  session::WriteLog("Time limit exceeded.");
  serial::PortPush();  // the caller reads the notice during the pause
  Delay(50);
  EndSession(true);
}

void CheckTimeLimit() {
  if (TimeRemaining() < 1) TimeLimitExit();
}

void SetSysopKeyDispatcher(SysopKeyDispatcher dispatcher) { TheInput().Dispatcher = dispatcher; }
void SetStatusLineRedraw(StatusLineRedraw redraw) { TheInput().StatusRedraw = redraw; }
void SetSessionEnding(SessionEnding ending) { TheInput().Ending = ending; }

void EndSession(bool Forced) {
  if (TheInput().Ending != nullptr) TheInput().Ending(Forced);
  LeaveProgram();
}

void LeaveProgram() {
  platform::ConsoleWindow(1, 1, platform::kConsoleCols, platform::kConsoleRows);
  SetLocalBack(0);
  platform::ConsoleGotoXY(1, platform::kConsoleRows);
  platform::ConsoleClrEol();
  platform::Terminate(0);
}

void RedrawStatusLine() {
  if (TheInput().StatusRedraw != nullptr) {
    TheInput().StatusRedraw();
  } else {
    CheckTimeLimit();
  }
}

void Delay(int ms) { platform::SleepMs(ms); }

void WaitSysopKey() {
  for (;;) {
    if (platform::LocalKeyPressed()) {
      // An extended key is taken whole, so its scan code is not read later
      // as a key of its own.
      if (platform::LocalReadKey() == 0 && platform::LocalKeyPressed()) platform::LocalReadKey();
      return;
    }
    CheckLocalEnd();
    if (!serial::PortCarrier()) CarrierLostExit();
    if (platform::LocalKeyboardFd() < 0 && platform::ViewerKeyFds().empty()) return;
    platform::RefreshViewers();
    platform::SleepMs(10);
  }
}

}  // namespace term
