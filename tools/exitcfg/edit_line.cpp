#include "tools/exitcfg/edit_line.h"

#include <cctype>

#include "platform/console.h"
#include "platform/key_wait.h"

namespace exitcfg {

namespace {

constexpr unsigned char kTextAttr = 0x1F, kFillerAttr = 0x09, kFiller = 0xB0;
constexpr int kLeft = 75, kRight = 77, kHome = 71, kEnd = 79, kDel = 83;

struct LineEditor {
  std::string text;
  int width = 0;
  int x = 1, y = 1;  // the field's first cell
  int pos = 0;       // cursor, 0-based; never past the field's last column
};

int LastPos(const LineEditor& e) {
  int end = static_cast<int>(e.text.size());
  return end < e.width - 1 ? end : e.width - 1;
}

void Draw(const LineEditor& e) {
  platform::ConsolePutText(e.x, e.y, e.text, kTextAttr);
  for (int i = static_cast<int>(e.text.size()); i < e.width; ++i)
    platform::ConsolePutCell(e.x + i, e.y, kFiller, kFillerAttr);
  platform::ConsoleGotoXY(e.x + e.pos, e.y);
}

bool Allowed(unsigned char c, const std::string& allowed) {
  if (allowed.size() == 1 && allowed[0] == '\0') return true;
  return allowed.find(static_cast<char>(c)) != std::string::npos;
}

void Type(LineEditor& e, unsigned char c, const std::string& allowed) {
  if (!Allowed(c, allowed)) {
    c = static_cast<unsigned char>(std::toupper(c));
    if (!Allowed(c, allowed)) return;
  }
  e.text.insert(static_cast<std::size_t>(e.pos), 1, static_cast<char>(c));
  if (static_cast<int>(e.text.size()) > e.width) e.text.resize(static_cast<std::size_t>(e.width));
  if (e.pos < e.width - 1) ++e.pos;
}

void Backspace(LineEditor& e) {
  if (e.pos == 0) return;
  // On the last character Backspace takes that character and the cursor
  // stays, now just past the end: a full field keeps the cursor there, so
  // this is how the character typed last goes.
  if (e.pos == static_cast<int>(e.text.size()) - 1) {
    e.text.erase(static_cast<std::size_t>(e.pos), 1);
  } else {
    e.text.erase(static_cast<std::size_t>(e.pos - 1), 1);
    --e.pos;
  }
}

void Extended(LineEditor& e, int scan) {
  switch (scan) {
    case kLeft:
      if (e.pos > 0) --e.pos;
      break;
    case kRight:
      if (e.pos < LastPos(e)) ++e.pos;
      break;
    case kHome:
      e.pos = 0;
      break;
    case kEnd:
      e.pos = LastPos(e);
      break;
    case kDel:
      if (e.pos < static_cast<int>(e.text.size())) e.text.erase(static_cast<std::size_t>(e.pos), 1);
      break;
    default:
      break;
  }
}

void Finish(const LineEditor& e, unsigned char attr) {
  std::string shown = e.text;
  shown.resize(static_cast<std::size_t>(e.width), ' ');
  platform::ConsolePutText(e.x, e.y, shown, static_cast<unsigned char>(attr & 0x0F));
  platform::ConsoleShowCursor(false);
}

}  // namespace

int EditLine(std::string& text, int width, const std::string& allowed) {
  unsigned char attr = platform::ConsoleAttr();
  const platform::Console& con = platform::TheConsole();
  LineEditor e;
  e.text = text.size() > static_cast<std::size_t>(width) ? text.substr(0, static_cast<std::size_t>(width)) : text;
  e.width = width;
  e.x = con.cursorX;
  e.y = con.cursorY;
  e.pos = LastPos(e);
  std::string before = e.text;
  platform::ConsoleShowCursor(true);
  for (;;) {
    Draw(e);
    int key = platform::WaitLocalKey();
    if (key == 13) break;
    if (key == 27 || key < 0) {  // a keyboard that went away counts as Esc
      e.text = before;
      Finish(e, attr);
      text = e.text;
      return 27;
    }
    if (key == 0) {
      int scan = platform::WaitLocalKey();
      if (scan > 0) Extended(e, scan);
    } else if (key == 8) {
      Backspace(e);
    } else if (key >= 32 && key <= 254) {
      Type(e, static_cast<unsigned char>(key), allowed);
    }
  }
  Finish(e, attr);
  text = e.text;
  return 13;
}

}  // namespace exitcfg
