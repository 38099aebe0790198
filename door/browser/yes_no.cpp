#include "door/browser/yes_no.h"

#include <cctype>
#include <string>

#include "door/context/config.h"
#include "door/term/input.h"
#include "door/term/output.h"

namespace browser {

namespace {

constexpr char kDot = '\xFA';

// One item: a dot, the word, the dots that fill its five columns.
void DrawItem(const std::string& word, int trailingDots, bool chosen, int col, int row) {
  const session::DoorConfig& c = session::TheConfig();
  term::GotoXY(col, row);
  if (chosen) {
    term::SetColour(c.ColourBarText, c.ColourHighlightBack);
    term::SendChar(kDot);
    term::SetFore(c.ColourHighlight);
    term::SendText(word);
    term::SetFore(c.ColourBarText);
  } else {
    term::SetColour(c.ColourBarText, 0);
    term::SendChar(kDot);
    term::SendTinted(word);
    term::SetFore(c.ColourBarText);
  }
  term::SendText(std::string(static_cast<std::size_t>(trailingDots), kDot));
}

// The unchosen item goes first, so the cursor rests after the chosen one.
void DrawItems(bool yes, int yesCol, int noCol, int row) {
  if (yes) {
    DrawItem("No", 2, false, noCol, row);
    DrawItem("Yes", 1, true, yesCol, row);
  } else {
    DrawItem("Yes", 1, false, yesCol, row);
    DrawItem("No", 2, true, noCol, row);
  }
}

void DrawFrame(int col, int row) {
  term::GotoXY(col - 1, row);
  term::SendText("[\x1b[5C]");
}

}  // namespace

FieldEnd AskYesNo(bool yes, int yesCol, int noCol, int row) {
  term::SetColour(session::TheConfig().ColourBracket, 0);
  DrawFrame(yesCol, row);
  DrawFrame(noCol, row);
  DrawItems(yes, yesCol, noCol, row);
  for (;;) {
    unsigned char key = static_cast<unsigned char>(std::toupper(term::GetKey()));
    switch (key) {
      case term::kKeyRedraw:
        return FieldEnd::kRedraw;
      case term::kKeyUp:
      case term::kKeyDown:
      case term::kKeyLeft:
      case term::kKeyRight:
        yes = !yes;
        DrawItems(yes, yesCol, noCol, row);
        break;
      case 'Y':
        if (!yes) DrawItems(true, yesCol, noCol, row);
        return FieldEnd::kYes;
      case 'N':
      case term::kKeyEscape:
        if (yes) DrawItems(false, yesCol, noCol, row);
        return FieldEnd::kNo;
      case term::kKeyEnter:
      case ' ':
        return yes ? FieldEnd::kYes : FieldEnd::kNo;
      default:
        break;
    }
  }
}

}  // namespace browser
