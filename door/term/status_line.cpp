#include "door/term/status_line.h"

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/term/input.h"
#include "door/term/local_screen.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "platform/console.h"

namespace term {
namespace {

constexpr int kRow = platform::kConsoleRows;
constexpr unsigned char kBar = 0xB3;

struct Piece {
  std::string text;
  int colour;  // foreground on the line's blue background
};

// Writes pieces from `x` on, cut at the right edge; returns the next column.
int PutPieces(int x, std::initializer_list<Piece> pieces) {
  for (const Piece& piece : pieces)
    for (char c : piece.text) {
      if (x <= platform::kConsoleCols)
        platform::ConsolePutCell(x, kRow, static_cast<unsigned char>(c),
                                 static_cast<unsigned char>(0x10 | piece.colour));
      ++x;
    }
  return x;
}

void ClearFrom(int x) {
  for (; x <= platform::kConsoleCols; ++x) platform::ConsolePutCell(x, kRow, ' ', 0x10);
}

void PaintFullLine() {
  const session::DoorSession& caller = session::TheSession();
  std::string name = " " + caller.UserName;
  if (name.size() < 30) name.resize(30, ' ');
  const std::string bar(1, static_cast<char>(kBar));
  int x = PutPieces(1, {{name, 15},
                        {bar + " ", 9},
                        {"  ZAV BBS Lister v0.04   ", 14},
                        {bar, 9},
                        {SpeedField(caller.Baud), 13},
                        {bar, 9},
                        {"F1", 10},
                        {"\xF9", 2},
                        {"Help", 10},
                        {bar + "  ", 9}});
  ClearFrom(x);
}

void PaintHelpLine() {
  const std::string bar = "\xB3 ";
  PutPieces(1, {{"  F1 ", 15},  {"Toggle ", 7}, {bar, 9},     {"Alt", 15},   {"\xF9", 9},
                {"C ", 15},     {"Chat ", 7},   {bar, 9},     {"Alt", 15},   {"\xF9", 9},
                {"T ", 15},     {"Twit ", 7},   {bar, 9},     {"Alt", 15},   {"\xF9", 9},
                {"J ", 15},     {"Shell ", 7},  {bar, 9},     {"PgUp", 15},  {"/", 9},
                {"PgDn ", 15},  {"\xF1" "5 Min ", 7}});
}

std::string TwoDigitText(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The clock at the right end: minutes, ":" and seconds, ending in column 79.
void PaintClock() {
  const InputState& input = TheInput();
  int used = static_cast<int>(SecondsSince(input.StartTimer));
  if (used < 0) used = 0;
  int usedMinutes = used / 60, usedSeconds = used % 60;
  int minutes = session::TheSession().MinutesLeft + input.TimeAdjust - 1 - usedMinutes;
  int seconds = 60 - usedSeconds;
  int shownMinutes = seconds == 60 ? minutes + 1 : minutes;
  int shownSeconds = seconds == 60 ? 0 : seconds;
  std::string digits = std::to_string(shownMinutes);
  int x = 77 - static_cast<int>(digits.size());
  // Below 1000 minutes the column before the number is blanked, so a number
  // that lost a digit leaves nothing behind.
  if (shownMinutes < 1000) PutPieces(x - 1, {{" ", 7}});
  x = PutPieces(x, {{digits, 11}, {":", 3}, {TwoDigitText(shownSeconds), 11}});
  ClearFrom(x);
}

// What row 25's painting must leave as it found it: the local cursor and
// colours of the door's rows 1-24.
struct Saved {
  int x, y;
  std::uint16_t fore, back;
  unsigned char attr;
};

Saved BeginRowTwentyFive() {
  const OutputState& out = TheOutput();
  const platform::Console& console = platform::TheConsole();
  Saved saved{console.cursorX, console.cursorY, out.LocalFore, out.LocalBack, platform::ConsoleAttr()};
  HideCursor();
  return saved;
}

void EndRowTwentyFive(const Saved& saved) {
  SetLocalFore(saved.fore);
  SetLocalBack(saved.back);
  platform::ConsoleSetAttr(saved.attr);
  platform::ConsoleWindow(1, 1, platform::kConsoleCols, kRow - 1);
  platform::ConsoleGotoXY(saved.x, saved.y);
  if (!session::TheConfig().LocalScreenOff) NormalCursor();
}

}  // namespace

StatusLineState& TheStatusLine() {
  static StatusLineState state;
  return state;
}

void ResetStatusLine() { TheStatusLine() = StatusLineState{}; }

std::string SpeedField(std::int32_t baud) {
  if (baud == 0) return "Local";
  std::string digits = std::to_string(baud).substr(0, 5);
  return std::string(5 - digits.size(), ' ') + digits;
}

void DrawStatusLine() {
  StatusLineState& state = TheStatusLine();
  Saved saved = BeginRowTwentyFive();
  if (state.StatusRedraw) {
    PaintFullLine();
    state.StatusRedraw = false;
  }
  bool timeUp = TimeRemaining() < 1;
  if (!timeUp) PaintClock();
  EndRowTwentyFive(saved);
  // With the local screen off (/V) no notice wanders over the console: it
  // is the model the door reads positions back from, and nobody sees it.
  if (timeUp) TimeLimitExit();
}

void ToggleHelpLine() {
  StatusLineState& state = TheStatusLine();
  if (session::TheConfig().StatusLine != 0) {
    Saved saved = BeginRowTwentyFive();
    PaintHelpLine();
    EndRowTwentyFive(saved);
  }
  if (!session::TheConfig().LocalScreenOff) NormalCursor();
  if (!state.HelpLineShown) {
    state.HelpLineShown = true;
  } else {
    state.StatusRedraw = true;
    state.HelpLineShown = false;
  }
}

}  // namespace term
