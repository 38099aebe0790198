// The seven-item lightbar of the main list screen on row 22. Add is
// dimmed for callers below AddLevel, Next on the last page and Prev on the
// first; the highlight passes over dimmed items.
#pragma once

namespace browser {

enum MenuItems {
  kItemView = 1,
  kItemDownload = 2,
  kItemAdd = 3,
  kItemNext = 4,
  kItemPrev = 5,
  kItemSearch = 6,
  kItemQuit = 7,  // "Stop" while a search is shown
};

void DrawMenuBar();
// The highlighted item (TheBrowser().MenuItem), marked / plain.
void MarkItem();
void UnmarkItem();
// Next and Prev again, dimmed when they cannot be chosen.
void DrawPageItems();

bool ItemAvailable(int item);
// The item the highlight goes to from `item` to the right / to the left.
int ItemRightOf(int item);
int ItemLeftOf(int item);
// Moves the highlight to `item` (nothing is drawn when it is there).
void HighlightItem(int item);

}  // namespace browser
