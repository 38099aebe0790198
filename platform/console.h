// The virtual 80x25 text-mode screen: the truth about what the sysop's
// console shows. Cells hold a CP437 byte and a PC attribute
// (background << 4 | foreground, 0x80 = blink). Output goes through a
// window (rows 1-24 in the door; row 25 belongs to the status line), as
// Turbo Pascal's CRT unit did: GotoXY is relative to the window and a move
// outside it is ignored; writing past the right edge wraps; a line feed on
// the window's last row scrolls the window.
//
// A presenter (console_presenter.h) shows this model on a real terminal;
// without one the model runs alone, which is what tests read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kConsoleCols = 80;
constexpr int kConsoleRows = 25;
constexpr int kConsoleImageBytes = kConsoleCols * kConsoleRows * 2;  // 4000

struct ConsoleCell {
  bool operator==(const ConsoleCell&) const = default;
  unsigned char ch = ' ';
  unsigned char attr = 0x07;
};

struct Console {
  bool operator==(const Console&) const = default;
  std::array<ConsoleCell, kConsoleCols * kConsoleRows> cells{};
  int cursorX = 1, cursorY = 1;  // absolute, 1-based
  int winLeft = 1, winTop = 1, winRight = kConsoleCols, winBottom = kConsoleRows;
  unsigned char textAttr = 0x07;
  bool cursorVisible = true;
  bool blink = true;          // attribute bit 7 blinks; off: it means a bright background
  int bells = 0;              // BEL characters written
  std::uint64_t changes = 0;  // bumped on every change, for the presenter
};

Console& TheConsole();
void ConsoleReset();  // blank screen, full window, colour 7 on 0

// Window in absolute coordinates; the cursor goes to its top left.
void ConsoleWindow(int left, int top, int right, int bottom);
void ConsoleGotoXY(int x, int y);  // relative to the window
int ConsoleWhereX();               // relative to the window
int ConsoleWhereY();

// Turbo Pascal colour rules: a foreground above 15 sets blink.
void ConsoleTextColor(int colour);
void ConsoleTextBackground(int colour);
void ConsoleSetAttr(unsigned char attr);
unsigned char ConsoleAttr();

void ConsoleClrScr();  // clears the window, cursor to its top left
void ConsoleClrEol();  // from the cursor to the window's right edge
void ConsoleScrollUp();

// Writes one byte with CR, LF, BS and BEL handled as the CRT unit did.
void ConsoleWriteChar(unsigned char c);
void ConsoleWriteText(std::string_view text);

// Direct cell access in absolute coordinates (video memory), for the
// status line and screen images; the cursor does not move.
void ConsolePutCell(int x, int y, unsigned char ch, unsigned char attr);
void ConsolePutText(int x, int y, std::string_view text, unsigned char attr);
ConsoleCell ConsoleCellAt(int x, int y);

void ConsoleShowCursor(bool visible);
// The video BIOS's blink/intensity switch for attribute bit 7.
void ConsoleSetBlink(bool on);

// The 4000-byte image: character, attribute for each cell, row by row,
// as text-mode video memory holds it.
std::string ConsoleSaveImage();
void ConsoleRestoreImage(std::string_view image);

// The characters of one row (absolute), trailing blanks kept.
std::string ConsoleRowText(int y);

}  // namespace platform
