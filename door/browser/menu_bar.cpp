#include "door/browser/menu_bar.h"

#include <string>

#include "door/browser/list_screen.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/store/list_store.h"
#include "door/term/output.h"

namespace browser {

namespace {

constexpr char kDot = '\xFA';
constexpr int kItemColumn[] = {0, 3, 17, 31, 40, 50, 60, 73};

std::string ItemText(int item) {
  switch (item) {
    case kItemView: return "View BBS";
    case kItemDownload: return "Download";
    case kItemAdd: return "Add";
    case kItemNext: return "Next";
    case kItemPrev: return "Prev";
    case kItemSearch: return "Search";
    default: return store::TheList().SearchMode ? "Stop" : "Quit";
  }
}

const char* Separator(int item) {
  if (item <= 5) return "]  [";
  return item == 6 ? "]   [" : "] ";
}

// Dot, text, dot, on black; the text tinted, or dimmed when unavailable.
void SendPlainItem(int item) {
  const session::DoorConfig& c = session::TheConfig();
  term::SetColour(c.ColourBarText, 0);
  term::SendChar(kDot);
  if (ItemAvailable(item)) {
    term::SendTinted(ItemText(item));
  } else {
    term::SetFore(c.ColourDim);
    term::SendText(ItemText(item));
  }
  term::SetFore(c.ColourBarText);
  term::SendChar(kDot);
}

}  // namespace

bool ItemAvailable(int item) {
  switch (item) {
    case kItemAdd:
      return session::TheSession().SecurityLevel >= session::TheConfig().AddLevel;
    case kItemNext:
      return HasNextPage();
    case kItemPrev:
      return TheBrowser().PageTop != 1;
    default:
      return true;
  }
}

void DrawMenuBar() {
  const session::DoorConfig& c = session::TheConfig();
  term::GotoXY(1, 22);
  term::SetColour(c.ColourBracket, 0);
  term::SendText(" [");
  for (int item = 1; item <= 7; ++item) {
    SendPlainItem(item);
    term::SetFore(c.ColourBracket);
    term::SendText(Separator(item));
  }
}

void MarkItem() {
  const session::DoorConfig& c = session::TheConfig();
  const int item = TheBrowser().MenuItem;
  term::GotoXY(kItemColumn[item], 22);
  term::SetColour(c.ColourBarText, c.ColourHighlightBack);
  term::SendChar(kDot);
  term::SetFore(c.ColourHighlight);
  term::SendText(ItemText(item));
  term::SetFore(c.ColourBarText);
  term::SendChar(kDot);
}

void UnmarkItem() {
  const int item = TheBrowser().MenuItem;
  term::GotoXY(kItemColumn[item], 22);
  SendPlainItem(item);
}

void DrawPageItems() {
  for (int item : {kItemNext, kItemPrev}) {
    term::GotoXY(kItemColumn[item], 22);
    SendPlainItem(item);
  }
}

// Rightwards the checks run Add, Next, Prev; leftwards Prev, Next, Add, so
// that a run of unavailable items is passed over in one move.
int ItemRightOf(int item) {
  item = item % 7 + 1;
  if (item == kItemAdd && !ItemAvailable(kItemAdd)) item = kItemNext;
  if (item == kItemNext && !ItemAvailable(kItemNext)) item = kItemPrev;
  if (item == kItemPrev && !ItemAvailable(kItemPrev)) item = kItemSearch;
  return item;
}

int ItemLeftOf(int item) {
  item = item == 1 ? 7 : item - 1;
  if (item == kItemPrev && !ItemAvailable(kItemPrev)) item = kItemNext;
  if (item == kItemNext && !ItemAvailable(kItemNext)) item = kItemAdd;
  if (item == kItemAdd && !ItemAvailable(kItemAdd)) item = kItemDownload;
  return item;
}

void HighlightItem(int item) {
  BrowserState& b = TheBrowser();
  if (b.MenuItem == item) return;
  UnmarkItem();
  b.MenuItem = item;
  MarkItem();
}

}  // namespace browser
