// All keys reach the door here, from the caller's line and from the local
// keyboard, read in one loop so the sysop can type for the caller at any
// time. Cursor keys of both sides become the same control codes. The loop
// is the door's heartbeat: it watches the carrier, the inactivity time-out
// and the time limit, runs the row-24 ticker, hands the sysop's function
// keys to their dispatcher and gives idle time away.
#pragma once

#include <cstdint>

namespace term {

// Key codes every screen uses.
enum KeyCodes : unsigned char {
  kKeyRedraw = 3,
  kKeyRight = 4,
  kKeyUp = 5,
  kKeyBackspace = 8,
  kKeyHome = 12,
  kKeyEnter = 13,
  kKeyEnd = 16,
  kKeyLeft = 19,
  kKeyDown = 24,
  kKeyEscape = 27,
  // Keys only a caller's escape sequence gives (a raw byte of the same value
  // is dropped): PgUp and PgDn page the list where it pages, F1 opens the
  // help where "?" does; every other screen passes over them.
  kKeyPageUp = 28,
  kKeyPageDown = 29,
  kKeyHelp = 30,
  kKeyDelete = 127,
};

// PgUp, PgDn or F1 from the caller.
bool IsCallerOnlyKey(unsigned char key);

// Which kind of screen is up, for the ticker.
enum TickerModes : std::uint8_t {
  kTickerMainList = 0,
  kTickerFullScreen = 1,
  kTickerOther = 2,
  kTickerChat = 3,
};

// The sysop-key dispatcher for extended keys of the local keyboard. It
// returns true for a sysop key after acting on it, with key set to what
// the pass delivers instead (0 for nothing, 3 after a chat). Until one is
// installed no key is a sysop key.
using SysopKeyDispatcher = bool (*)(unsigned char scan, unsigned char& key);
// The status-line redraw of the wait loop; until the status line is
// installed it only makes the time-limit test.
using StatusLineRedraw = void (*)();
// The session's ending, which every ending of a screen below the spine
// (carrier loss, inactivity, time limit, eject, the caller's quit) runs;
// Forced = the session is cut short. It never returns. Until one is
// installed an ending gives the console its whole window back and ends the
// program with exit code 0, as before a session exists.
using SessionEnding = void (*)(bool Forced);

struct InputState {
  bool operator==(const InputState&) const = default;
  bool FromRemote = false;
  bool FromExtended = false;
  double LastActivity = 0;  // TimerSeconds
  double LastTicker = 0;
  std::uint8_t TickerMode = kTickerFullScreen;
  std::int64_t LastStatusMs = 0;  // the status line's last redraw (monotonic ms)
  bool StatusSeen = false;  // someone saw the console at that redraw
  std::int16_t TimeAdjust = 0;  // minutes added by the sysop
  int StartHour = 0, StartMinute = 0, StartSecond = 0;  // time of day
  double StartTimer = 0;  // TimerSeconds at start-up: the time limit counts from here
  // A caller's byte that arrived in the same pass as a local key waits
  // for the next pass instead of being lost.
  bool HeldRemote = false;
  unsigned char HeldByte = 0;
  SysopKeyDispatcher Dispatcher = nullptr;
  StatusLineRedraw StatusRedraw = nullptr;
  SessionEnding Ending = nullptr;
};

InputState& TheInput();
void ResetInput();  // also uninstalls the sysop-key dispatcher, the status-line redraw and the ending
void SetTickerMode(std::uint8_t mode);  // kTickerMainList, ...
// Forgets a caller's byte held back behind a local key (the line's input
// was purged).
void DropHeldRemote();
// The ticker line is being drawn: its six-second timer starts again unless
// it is running.
void TickerDrawn();
// The sysop's PgUp/PgDn: minutes more (or, negative, fewer) for the caller.
void AdjustTime(int minutes);
// The caller counts as active now (after the sysop's shell), so the time
// the sysop spent is not taken for the caller's inactivity.
void MarkActivity();
// The next ticker message comes about a second from now.
void TickerSoon();
// The key being read no longer counts as an extended local key.
void ClearExtended();
// Start-up: the session clock and both timers start now.
void StartInputClock();

// Waits for one key and delivers it, translated.
unsigned char GetKey();
// True when a key waits on either side; never waits.
bool KeyWaiting();

struct Elapsed {
  int Hours = 0, Minutes = 0, Seconds = 0;
};
Elapsed TimeElapsed(int nowHour, int nowMinute, int nowSecond, int startHour, int startMinute,
                    int startSecond);
std::int16_t TimeRemaining();

[[noreturn]] void CarrierLostExit();
[[noreturn]] void InactivityExit(int column);
[[noreturn]] void TimeLimitExit();
// The time-limit test the status-line redraw makes.
void CheckTimeLimit();

void SetSysopKeyDispatcher(SysopKeyDispatcher dispatcher);  // see SysopKeyDispatcher
void SetStatusLineRedraw(StatusLineRedraw redraw);  // see StatusLineRedraw
void SetSessionEnding(SessionEnding ending);  // see SessionEnding
// Ends the session through the installed ending.
[[noreturn]] void EndSession(bool Forced);
// The last step of every ending: the console gets its whole window back,
// the cursor goes to its last row and the program ends with exit code 0.
[[noreturn]] void LeaveProgram();
void RedrawStatusLine();

// A fixed pause (the waits inside an escape sequence, before an ending).
void Delay(int ms);
// Waits for one key at the sysop's keyboard or viewer while the caller
// waits; a hang-up (and in a local session the end signals) still ends the
// session. Returns at once when no key can come.
void WaitSysopKey();

}  // namespace term
