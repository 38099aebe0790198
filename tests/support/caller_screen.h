// What the caller sees: the door's bytes rendered by libvterm on an 80x24
// terminal, CP437 translated to UTF-8 first as a caller's terminal program
// would show it. Like xterm, PuTTY or tmux (and unlike ANSI-BBS terminals),
// it keeps the cursor where it was on ESC[2J, so a screen that forgets to
// home the cursor shows it.
// Rows come back as CP437 bytes, colours as PC colours.
#pragma once

#include <string>

struct VTerm;
struct VTermScreen;

namespace testsupport {

struct CallerCell {
  unsigned char ch = ' ';  // CP437
  int fore = 7;            // PC colour 0-15
  int back = 0;            // 0-7
  bool blink = false;
};

class CallerScreen {
 public:
  CallerScreen();
  // A terminal of another height (a sysop's 80x25 window for the spy viewer)
  // or width (a caller's 132-column terminal).
  explicit CallerScreen(int rows, int cols = 80);
  ~CallerScreen();
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;

  // Keeps a second screen, as xterm does for full-screen programs (curses
  // switches to it and back).
  void EnableAlternateScreen();

  void Feed(const std::string& cp437Bytes);
  // Bytes that are UTF-8 already, as the door sends them to a UTF-8 caller.
  void FeedUtf8(const std::string& utf8Bytes);
  void Reset();

  std::string Row(int y) const;      // one CP437 byte a column, 1-based row
  std::string RowText(int y) const;  // without trailing blanks
  CallerCell At(int x, int y) const; // 1-based
  int CursorX() const;               // 1-based
  int CursorY() const;

 private:
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int cols_ = 80;
};

}  // namespace testsupport
