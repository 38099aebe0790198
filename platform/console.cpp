#include "platform/console.h"

namespace platform {

namespace {

Console console;

ConsoleCell& Cell(int x, int y) { return console.cells[(y - 1) * kConsoleCols + (x - 1)]; }

void Changed() { ++console.changes; }

void NewLine() {
  if (console.cursorY < console.winBottom)
    ++console.cursorY;
  else
    ConsoleScrollUp();
}

}  // namespace

Console& TheConsole() { return console; }

void ConsoleReset() {
  console = Console{};
  Changed();
}

void ConsoleWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kConsoleCols || bottom > kConsoleRows || left > right ||
      top > bottom)
    return;
  console.winLeft = left;
  console.winTop = top;
  console.winRight = right;
  console.winBottom = bottom;
  console.cursorX = left;
  console.cursorY = top;
  Changed();
}

void ConsoleGotoXY(int x, int y) {
  int ax = console.winLeft + x - 1;
  int ay = console.winTop + y - 1;
  if (x < 1 || y < 1 || ax > console.winRight || ay > console.winBottom) return;
  console.cursorX = ax;
  console.cursorY = ay;
  Changed();
}

int ConsoleWhereX() { return console.cursorX - console.winLeft + 1; }
int ConsoleWhereY() { return console.cursorY - console.winTop + 1; }

void ConsoleTextColor(int colour) {
  unsigned char attr = static_cast<unsigned char>((console.textAttr & 0x70) | (colour & 0x0F));
  if (colour > 0x0F) attr |= 0x80;
  console.textAttr = attr;
}

void ConsoleTextBackground(int colour) {
  console.textAttr = static_cast<unsigned char>((console.textAttr & 0x8F) | ((colour & 0x07) << 4));
}

void ConsoleSetAttr(unsigned char attr) { console.textAttr = attr; }
unsigned char ConsoleAttr() { return console.textAttr; }

void ConsoleClrScr() {
  for (int y = console.winTop; y <= console.winBottom; ++y)
    for (int x = console.winLeft; x <= console.winRight; ++x) Cell(x, y) = {' ', console.textAttr};
  console.cursorX = console.winLeft;
  console.cursorY = console.winTop;
  Changed();
}

void ConsoleClrEol() {
  for (int x = console.cursorX; x <= console.winRight; ++x)
    Cell(x, console.cursorY) = {' ', console.textAttr};
  Changed();
}

void ConsoleScrollUp() {
  for (int y = console.winTop; y < console.winBottom; ++y)
    for (int x = console.winLeft; x <= console.winRight; ++x) Cell(x, y) = Cell(x, y + 1);
  for (int x = console.winLeft; x <= console.winRight; ++x)
    Cell(x, console.winBottom) = {' ', console.textAttr};
  Changed();
}

void ConsoleWriteChar(unsigned char c) {
  switch (c) {
    case 7:
      ++console.bells;
      break;
    case 8:
      if (console.cursorX > console.winLeft) --console.cursorX;
      break;
    case 10:
      NewLine();
      break;
    case 13:
      console.cursorX = console.winLeft;
      break;
    default:
      Cell(console.cursorX, console.cursorY) = {c, console.textAttr};
      if (console.cursorX < console.winRight) {
        ++console.cursorX;
      } else {
        console.cursorX = console.winLeft;
        NewLine();
      }
  }
  Changed();
}

void ConsoleWriteText(std::string_view text) {
  for (char c : text) ConsoleWriteChar(static_cast<unsigned char>(c));
}

void ConsolePutCell(int x, int y, unsigned char ch, unsigned char attr) {
  if (x < 1 || y < 1 || x > kConsoleCols || y > kConsoleRows) return;
  Cell(x, y) = {ch, attr};
  Changed();
}

void ConsolePutText(int x, int y, std::string_view text, unsigned char attr) {
  for (char c : text) ConsolePutCell(x++, y, static_cast<unsigned char>(c), attr);
}

ConsoleCell ConsoleCellAt(int x, int y) {
  if (x < 1 || y < 1 || x > kConsoleCols || y > kConsoleRows) return {};
  return Cell(x, y);
}

void ConsoleShowCursor(bool visible) {
  console.cursorVisible = visible;
  Changed();
}

void ConsoleSetBlink(bool on) {
  console.blink = on;
  Changed();
}

std::string ConsoleSaveImage() {
  std::string image;
  image.reserve(kConsoleImageBytes);
  for (const ConsoleCell& cell : console.cells) {
    image += static_cast<char>(cell.ch);
    image += static_cast<char>(cell.attr);
  }
  return image;
}

void ConsoleRestoreImage(std::string_view image) {
  std::size_t cells = image.size() / 2;
  if (cells > console.cells.size()) cells = console.cells.size();
  for (std::size_t i = 0; i < cells; ++i)
    console.cells[i] = {static_cast<unsigned char>(image[2 * i]),
                        static_cast<unsigned char>(image[2 * i + 1])};
  Changed();
}

std::string ConsoleRowText(int y) {
  std::string row;
  if (y < 1 || y > kConsoleRows) return row;
  for (int x = 1; x <= kConsoleCols; ++x) row += static_cast<char>(Cell(x, y).ch);
  return row;
}

}  // namespace platform
