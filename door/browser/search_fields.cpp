#include "door/browser/search_fields.h"

#include <cctype>
#include <string>

#include "door/browser/lightbar.h"
#include "door/browser/list_screen.h"
#include "door/browser/search_list.h"
#include "door/browser/text_helpers.h"
#include "door/context/config.h"
#include "door/store/list_store.h"
#include "door/store/list_view.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"

namespace browser {

namespace {

constexpr int kBoxCol = 27, kBoxTop = 7, kBoxBottom = 19, kInside = 26;
constexpr int kLabelCol = 32, kMarkCol = 50;
enum MenuRows { kFieldRows = 5, kNewString = 6, kStart = 7, kAbort = 8 };
constexpr const char* kLabels[] = {"",         "BBS Name",   "Phone Number", "Location",
                                   "Software", "Operator",   "New String",   "Start Search",
                                   "Abort Search"};
constexpr int kTicked = 10, kCrossed = 12;  // light green, light red
constexpr char kDot = '\xFA';

int RowOf(int item) { return 9 + item; }
int DotsOf(int item) { return (16 - static_cast<int>(std::string(kLabels[item]).size())) / 2; }
bool Ticked(int item) { return (store::TheStore().SearchFields >> (item - 1) & 1) != 0; }

void Bar() { term::SendShimmer("\xB3"); }

void SendMark(int item) {
  if (item > kFieldRows) {
    term::SendText("    ");
  } else if (Ticked(item)) {
    term::SetColour(kTicked, 0);
    term::SendText("\xFB   ");
  } else {
    term::SetColour(kCrossed, 0);
    term::SendText("X   ");
  }
}

void SendItem(int item, bool marked) {
  const session::DoorConfig& c = session::TheConfig();
  const std::string dots(static_cast<std::size_t>(DotsOf(item)), kDot);
  term::SetColour(c.ColourBarText, marked ? c.ColourHighlightBack : 0);
  term::SendText(dots);
  if (marked) {
    term::SetFore(c.ColourHighlight);
    term::SendText(kLabels[item]);
  } else {
    term::SendTinted(kLabels[item]);
  }
  term::SetFore(c.ColourBarText);
  term::SendText(dots);
  term::SetBack(0);
}

void Highlight(int item, bool marked) {
  term::GotoXY(kLabelCol, RowOf(item));
  SendItem(item, marked);
}

void BlankRow(int row) {
  term::GotoXY(kBoxCol, row);
  Bar();
  term::SetBack(0);
  term::SendText(std::string(kInside, ' '));
  Bar();
}

void DrawBox(int highlighted) {
  const session::DoorConfig& c = session::TheConfig();
  term::SetBack(0);
  term::GotoXY(kBoxCol, kBoxTop);
  term::SendShimmer("\xDA" + RepeatChar('\xC4', kInside) + "\xBF");
  term::GotoXY(kBoxCol, kBoxTop + 1);
  Bar();
  term::SendText("   ");
  term::SendTinted("Search Which Fields?   ");
  Bar();
  BlankRow(kBoxTop + 2);
  for (int item = 1; item <= kAbort; ++item) {
    term::GotoXY(kBoxCol, RowOf(item));
    Bar();
    term::SetColour(c.ColourBracket, 0);
    term::SendText("   [");
    SendItem(item, false);
    term::SetFore(c.ColourBracket);
    term::SendText("] ");
    SendMark(item);
    Bar();
  }
  BlankRow(kBoxBottom - 1);
  term::GotoXY(kBoxCol, kBoxBottom);
  term::SendShimmer("\xC0" + RepeatChar('\xC4', kInside) + "\xD9");
  Highlight(highlighted, true);
}

void Toggle(int item) {
  const std::uint8_t fields = store::TheStore().SearchFields;
  store::SetSearchFields(static_cast<std::uint8_t>(fields ^ (1u << (item - 1))));
  term::GotoXY(kMarkCol, RowOf(item));
  if (Ticked(item)) {
    term::SetColour(kTicked, 0);
    term::SendChar(0xFB);
  } else {
    term::SetColour(kCrossed, 0);
    term::SendChar('X');
  }
  term::CursorLeft(3);
}

void ShowSearchString() {
  term::GotoXY(2, 22);
  term::SendTinted("Search String: " + store::TheStore().SearchText);
}

}  // namespace

bool ChooseSearchFields() {
  int item = 1;
  DrawBox(item);
  const Lightbar bar{kAbort, Highlight, {}};
  for (;;) {
    const unsigned char key = static_cast<unsigned char>(std::toupper(term::GetKey()));
    if (MoveLightbar(bar, key, item)) continue;
    int chosen = 0;  // the row Enter acts on
    switch (key) {
      case 'N':
      case 'S':
      case 'A': {
        const int to = key == 'N' ? kNewString : (key == 'S' ? kStart : kAbort);
        Highlight(item, false);
        item = to;
        Highlight(item, true);
        chosen = item;
        break;
      }
      case term::kKeyRedraw:
        DrawListScreen();
        ShowSearchString();
        DrawBox(item);
        break;
      case term::kKeyEscape: chosen = kAbort; break;
      case term::kKeyEnter:
      case ' ': chosen = item; break;
      default: break;
    }
    if (chosen == 0) continue;
    if (chosen <= kFieldRows) {
      Toggle(chosen);
    } else if (chosen == kNewString) {
      const bool redrawn = EnterSearchText();
      if (store::TheStore().SearchText.empty()) {
        DrawListScreen();
        return false;
      }
      if (redrawn) DrawBox(item);
      Highlight(item, true);
    } else if (chosen == kStart) {
      if ((store::TheStore().SearchFields & 0x1F) != 0) return true;
      term::GotoXY(2, 22);
      term::SendTinted("No fields to search through!    ");
      if (term::PausePrompt() == term::kKeyRedraw) {
        DrawListScreen();
      } else {
        DrawRows();
      }
      return false;
    } else {
      DrawRows();
      return false;
    }
  }
}

}  // namespace browser
