#include "door/browser/baud_select.h"

#include <algorithm>

#include "door/browser/entry_display.h"
#include "door/context/config.h"
#include "door/records/baud_names.h"
#include "door/term/input.h"
#include "door/term/output.h"

namespace browser {

namespace {

constexpr char kDot = '\xFA';
constexpr int kLast = store::kBaudCount;  // 11
constexpr int kFirstRowItems = 5;

struct Selector {
  int lower;  // the lowest speed that may be chosen, 1..11
  bool bounded;
};

// The column of an item's first dot: five items on row 21, six on row 22.
int ItemColumn(int index) { return index <= kFirstRowItems ? 25 + 10 * (index - 1) : 15 + 10 * (index - 6); }
int ItemRow(int index) { return index <= kFirstRowItems ? 21 : 22; }

void SendName(int index, const Selector& s) {
  if (index < s.lower) {
    term::SetFore(session::TheConfig().ColourDim);
    term::SendText(store::BaudName(index));
  } else {
    term::SendTinted(store::BaudName(index));
  }
}

void DrawMark(int index, bool marked, const Selector& s) {
  const session::DoorConfig& c = session::TheConfig();
  term::GotoXY(ItemColumn(index), ItemRow(index));
  term::SetColour(c.ColourBarText, marked ? c.ColourHighlightBack : 0);
  term::SendChar(kDot);
  if (marked) {
    term::SetFore(c.ColourHighlight);
    term::SendText(store::BaudName(index));
  } else {
    SendName(index, s);
  }
  term::SetFore(c.ColourBarText);
  term::SendChar(kDot);
  term::SetBack(0);
}

void Draw(int index, const Selector& s) {
  const session::DoorConfig& c = session::TheConfig();
  term::GotoXY(2, 21);
  term::SetColour(s.bounded ? c.ColourShimmer + 8 : c.ColourShimmer, 0);
  term::SendText(s.bounded ? "MAXIMUM" : "MINIMUM");
  term::SendTinted(" Baud Rate:    ");
  for (int k = 1; k <= kLast; ++k) {
    term::SetFore(c.ColourBracket);
    term::SendChar('[');
    term::SetFore(c.ColourBarText);
    term::SendChar(kDot);
    SendName(k, s);
    term::SetFore(c.ColourBarText);
    term::SendChar(kDot);
    term::SetFore(c.ColourBracket);
    term::SendChar(']');
    if (k == kFirstRowItems) {
      term::GotoXY(14, 22);
    } else if (k < kLast) {
      term::SendText("  ");
    }
  }
  DrawMark(index, true, s);
}

int Moved(int index, unsigned char key, const Selector& s) {
  switch (key) {
    case term::kKeyRight: return index == kLast ? s.lower : index + 1;
    case term::kKeyLeft: return index <= s.lower ? kLast : index - 1;
    default:  // Up or Down: the other row
      return index <= kFirstRowItems ? index + 6 : std::max(index - 6, s.lower);
  }
}

}  // namespace

int BaudSelect(int value, int lower, int position) {
  const Selector s{std::clamp(lower, 1, kLast), lower > 0};
  // A record from an older list may hold no valid speed at all.
  const int start = std::clamp(value, s.lower, kLast);
  int index = start;
  Draw(index, s);
  for (;;) {
    const unsigned char key = term::GetKey();
    switch (key) {
      case term::kKeyRedraw:
        ShowEntryForEdit(position);
        Draw(index, s);
        break;
      case term::kKeyRight:
      case term::kKeyLeft:
      case term::kKeyUp:
      case term::kKeyDown:
        DrawMark(index, false, s);
        index = Moved(index, key, s);
        DrawMark(index, true, s);
        break;
      case term::kKeyEscape:
        DrawMark(index, false, s);
        return start;
      case term::kKeyEnter:
        DrawMark(index, false, s);
        return index;
      default:
        break;
    }
  }
}

}  // namespace browser
