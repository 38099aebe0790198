#include "platform/console_presenter.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <ncursesw/curses.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/console_viewer.h"
#include "platform/cp437.h"
#include "platform/local_keyboard.h"
#include "platform/sysop_shell.h"
#include "platform/terminal_restore.h"
#include "platform/wait_input.h"

namespace platform {

namespace {

struct Presenter {
  SCREEN* screen = nullptr;
  int keyFd = -1;  // the terminal's input; -1 once it has gone away
  int inFd = -1, outFd = -1;
  FILE* in = nullptr;
  FILE* out = nullptr;
  bool richColours = false;  // 16 foreground colours available
  std::array<ConsoleCell, kConsoleCols * kConsoleRows> shown{};
  bool fullRedraw = true;
  std::uint64_t shownChanges = ~0ull;
  int shownBells = 0;
  bool shownBlink = true;
  // A shell ran on the terminal's own screen (the one curses leaves for):
  // at the end that screen holds the shell's output, not the sysop's.
  bool shellRan = false;
  bool toldTooSmall = false;  // the terminal's size was told since it became too small
  int noticeRow = 0;          // the console row the notice covers, 0 when none does
  struct sigaction previousWinch {};
};

Presenter presenter;

// The keys are read straight from the terminal, never through curses, so
// curses would not notice the sysop's window changing size: the door takes
// SIGWINCH itself and repaints everything at the new size.
volatile sig_atomic_t gResized = 0;

void OnResize(int) {
  gResized = 1;
  WakeWaits();  // repainted at once, not when the wait's next thing is due
}

void CatchResize() {
  gResized = 0;
  PrepareWakeForSignals();
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, &presenter.previousWinch);
}

void FollowResize() {
  if (!gResized) return;
  gResized = 0;
  struct winsize size {};
  if (::ioctl(fileno(presenter.out), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  presenter.fullRedraw = true;
}

// PC colour number -> curses colour number.
const short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void InitPairs() {
  start_color();
  presenter.richColours = COLORS >= 16 && COLOR_PAIRS >= 129;
  for (int back = 0; back < 8; ++back) {
    for (int fore = 0; fore < 16; ++fore) {
      if (!presenter.richColours && fore >= 8) continue;
      short pair = static_cast<short>(presenter.richColours ? back * 16 + fore + 1
                                                            : back * 8 + fore + 1);
      if (pair >= COLOR_PAIRS) continue;
      short f = kCursesColour[fore & 7];
      if (fore >= 8) f = static_cast<short>(f + 8);
      init_pair(pair, f, kCursesColour[back]);
    }
  }
}

void DrawCell(int x, int y, ConsoleCell cell) {
  int fore = cell.attr & 0x0F, back = (cell.attr >> 4) & 0x07;
  attr_t attrs = A_NORMAL;
  short pair;
  if (presenter.richColours) {
    pair = static_cast<short>(back * 16 + fore + 1);
  } else {
    pair = static_cast<short>(back * 8 + (fore & 7) + 1);
    if (fore >= 8) attrs |= A_BOLD;
  }
  // With blinking switched off, bit 7 asks for a bright background, which
  // a terminal shows as the ordinary one.
  if ((cell.attr & 0x80) && TheConsole().blink) attrs |= A_BLINK;
  wchar_t glyph[2] = {static_cast<wchar_t>(cell.ch == 0 ? U' ' : Cp437ToUnicode(cell.ch)), 0};
  cchar_t cc;
  setcchar(&cc, glyph, attrs, has_colors() ? pair : 0, nullptr);
  mvadd_wch(y - 1, x - 1, &cc);
}

// Writes the console's text, up to its last non-blank row, on the terminal
// curses has let go of.
void LeaveScreenText() {
  int last = 0;
  for (int y = 1; y <= kConsoleRows; ++y)
    if (ConsoleRowText(y).find_first_not_of(" \0", 0, 2) != std::string::npos) last = y;
  std::string text;
  for (int y = 1; y <= last; ++y) {
    std::string row = ConsoleRowText(y);
    std::size_t end = row.find_last_not_of(std::string(" \0", 2));
    row = end == std::string::npos ? "" : row.substr(0, end + 1);
    text += Cp437GlyphsToUtf8(row);
    text += "\n";
  }
  std::fputs(text.c_str(), presenter.out);
  std::fflush(presenter.out);
}

// A terminal smaller than the console cannot show all of it, and the status
// line on row 25 is the first to go. The sysop is told once, on the
// terminal's last row (below the console when the terminal is taller than
// 25 rows), and the notice stays until the door draws over that row.
void TellTooSmall() {
  const std::string text = "This terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) +
                           ": the console needs " + std::to_string(kConsoleCols) + "x" +
                           std::to_string(kConsoleRows) + " to show its status line.";
  const int row = LINES <= kConsoleRows ? LINES : kConsoleRows + 1;
  move(row - 1, 0);
  clrtoeol();
  attrset(A_REVERSE);
  addnstr(text.c_str(), COLS);
  attrset(A_NORMAL);
  presenter.noticeRow = row <= kConsoleRows ? row : 0;
  presenter.toldTooSmall = true;
}

// The sysop's terminal as the console's first viewer.
class TerminalViewer : public ConsoleViewer {
 public:
  void Refresh() override { PresenterRefresh(); }
  int KeyFd() const override { return presenter.keyFd; }
  void TakeKeys() override {
    // The sysop's terminal going away ends the local keys.
    if (presenter.keyFd >= 0 && !LocalKeyboardReadTerminal(presenter.keyFd)) presenter.keyFd = -1;
  }
  // The presenter steps aside: the shell gets the terminal as the sysop
  // left it before the door started, with the console's text on it, and
  // the screen is painted afresh when the shell ends.
  ShellOutcome RunShell() override {
    if (!presenter.screen || presenter.keyFd < 0) return ShellOutcome::NoTerminal;
    PresenterRefresh();
    endwin();
    ForgetTerminal();
    std::fputs("\x1b[H\x1b[2J", presenter.out);
    LeaveScreenText();
    presenter.shellRan = true;
    ShellOutcome outcome = RunShellOnTerminal(presenter.inFd, presenter.outFd);
    RememberTerminal(presenter.inFd, presenter.outFd);
    reset_prog_mode();
    clearok(curscr, TRUE);
    presenter.fullRedraw = true;
    PresenterRefresh();
    return outcome;
  }
};

TerminalViewer terminalViewer;

}  // namespace

bool PresenterStart(int inFd, int outFd) {
  if (presenter.screen) return true;
  if (!::isatty(inFd) || !::isatty(outFd)) return false;
  std::setlocale(LC_ALL, "");
  presenter.in = fdopen(dup(inFd), "r");
  presenter.out = fdopen(dup(outFd), "w");
  if (!presenter.in || !presenter.out) return false;
  RememberTerminal(inFd, outFd);
  CatchResize();  // before curses starts, so that it leaves SIGWINCH to us
  presenter.screen = newterm(nullptr, presenter.out, presenter.in);
  if (!presenter.screen) {
    ::sigaction(SIGWINCH, &presenter.previousWinch, nullptr);
    return false;
  }
  set_term(presenter.screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  if (has_colors()) InitPairs();
  presenter.fullRedraw = true;
  presenter.shownChanges = ~0ull;
  presenter.shownBells = TheConsole().bells;
  presenter.shellRan = false;
  presenter.toldTooSmall = false;
  presenter.noticeRow = 0;
  presenter.keyFd = presenter.inFd = inFd;
  presenter.outFd = outFd;
  AttachViewer(&terminalViewer);
  PresenterRefresh();
  return true;
}

bool PresenterActive() { return presenter.screen != nullptr; }

void PresenterRefresh() {
  if (!presenter.screen) return;
  FollowResize();
  const Console& con = TheConsole();
  if (con.blink != presenter.shownBlink) {
    presenter.fullRedraw = true;
    presenter.shownBlink = con.blink;
  }
  if (con.changes == presenter.shownChanges && !presenter.fullRedraw) return;
  int rows = LINES < kConsoleRows ? LINES : kConsoleRows;
  int cols = COLS < kConsoleCols ? COLS : kConsoleCols;
  const bool tooSmall = LINES < kConsoleRows || COLS < kConsoleCols;
  if (!tooSmall) presenter.toldTooSmall = false;
  auto changed = [&](std::size_t i) {
    return con.cells[i].ch != presenter.shown[i].ch || con.cells[i].attr != presenter.shown[i].attr;
  };
  // The door drawing on the notice's row takes the whole row back.
  int redrawRow = 0;
  if (presenter.noticeRow > 0) {
    for (int x = 1; x <= cols && redrawRow == 0; ++x)
      if (presenter.fullRedraw ||
          changed(static_cast<std::size_t>((presenter.noticeRow - 1) * kConsoleCols + (x - 1))))
        redrawRow = presenter.noticeRow;
    if (redrawRow) presenter.noticeRow = 0;
  }
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= cols; ++x) {
      std::size_t i = static_cast<std::size_t>((y - 1) * kConsoleCols + (x - 1));
      ConsoleCell cell = con.cells[i];
      if (!presenter.fullRedraw && y != redrawRow && !changed(i)) continue;
      DrawCell(x, y, cell);
      presenter.shown[i] = cell;
    }
  }
  if (tooSmall && !presenter.toldTooSmall) TellTooSmall();
  if (con.bells != presenter.shownBells) {
    beep();
    presenter.shownBells = con.bells;
  }
  curs_set(con.cursorVisible ? 1 : 0);
  if (con.cursorY <= rows && con.cursorX <= cols) move(con.cursorY - 1, con.cursorX - 1);
  refresh();
  presenter.fullRedraw = false;
  presenter.shownChanges = con.changes;
}

void PresenterStop() {
  if (!presenter.screen) return;
  DetachViewer(&terminalViewer);
  presenter.keyFd = -1;
  endwin();
  ::sigaction(SIGWINCH, &presenter.previousWinch, nullptr);
  ForgetTerminal();
  delscreen(presenter.screen);
  presenter.screen = nullptr;
  // The screen is left as clean after a shell as without one.
  if (presenter.shellRan) std::fputs("\x1b[H\x1b[2J", presenter.out);
  presenter.shellRan = false;
  LeaveScreenText();
  std::fclose(presenter.out);
  std::fclose(presenter.in);
  presenter.out = presenter.in = nullptr;
}

}  // namespace platform
