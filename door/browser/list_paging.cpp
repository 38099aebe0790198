#include "door/browser/list_paging.h"

#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/store/list_store.h"

namespace browser {

namespace {

int VisibleCount() { return store::TheList().VisibleCount; }

// After a new page is drawn Next and Prev are redrawn for it. The item the
// move leaves behind hands the highlight to View BBS, and so does an item
// the new page makes unavailable; a highlighted item that stays available
// is marked again, since redrawing Next and Prev wiped its highlight.
void PageChanged(int leavingItem) {
  BrowserState& b = TheBrowser();
  DrawPageItems();
  if (b.MenuItem != kItemNext && b.MenuItem != kItemPrev) return;
  if (b.MenuItem == leavingItem || !ItemAvailable(b.MenuItem)) b.MenuItem = kItemView;
  MarkItem();
}

void ShowPage(int pageTop, int line, int leavingItem) {
  BrowserState& b = TheBrowser();
  b.PageTop = pageTop;
  DrawRows();
  b.CurrentLine = line;
  MarkLine();
  PageChanged(leavingItem);
}

}  // namespace

void NextPage() {
  const BrowserState& b = TheBrowser();
  if (!HasNextPage()) return;
  ShowPage(b.PageTop + kPageLines, b.PageTop + kPageLines, kItemNext);
}

void PrevPage() {
  const BrowserState& b = TheBrowser();
  if (b.PageTop <= kPageLines) return;
  ShowPage(b.PageTop - kPageLines, b.PageTop - kPageLines, kItemPrev);
}

void GoHome() {
  if (TheBrowser().CurrentLine > kPageLines) {
    ShowPage(1, 1, 0);
  } else {
    MoveMarker(1);
  }
}

void GoEnd() {
  const int last = VisibleCount();
  if (last <= TheBrowser().PageTop + 15) {
    MoveMarker(last);
  } else {
    ShowPage(kPageLines * ((last - 1) / kPageLines) + 1, last, 0);
  }
}

void LineUp() {
  BrowserState& b = TheBrowser();
  if (b.CurrentLine >= 2) {
    UnmarkLine();
    --b.CurrentLine;
    if (b.CurrentLine < b.PageTop) {
      b.PageTop -= kPageLines;
      DrawRows();
      PageChanged(kItemPrev);
    }
    MarkLine();
  } else if (VisibleCount() <= kPageLines) {
    MoveMarker(VisibleCount());
  }
}

void LineDown() {
  BrowserState& b = TheBrowser();
  if (b.CurrentLine < VisibleCount()) {
    UnmarkLine();
    ++b.CurrentLine;
    if (b.CurrentLine > b.PageTop + 15) {
      b.PageTop += kPageLines;
      DrawRows();
      PageChanged(kItemNext);
    }
    MarkLine();
  } else if (b.PageTop == 1) {
    MoveMarker(1);
  }
}

}  // namespace browser
