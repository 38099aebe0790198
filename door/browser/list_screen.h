// The main list screen: rows 3 and 4 (headings and their underline), rows
// 5..20 (sixteen list lines of the current page) and row 21 (a rule), and
// the line marker on the current entry's number.
#pragma once

namespace browser {

constexpr int kPageLines = 16;
constexpr int kFirstListRow = 5;

// The browser's place in the list; survives the screens opened from it.
struct BrowserState {
  bool operator==(const BrowserState&) const = default;
  int CurrentLine = 1;  // view line of the marked entry, 1..VisibleCount
  int PageTop = 1;      // view line on row 5; always 16 * k + 1
  int MenuItem = 1;     // highlighted item of the menu bar, 1..7
  bool FrameDrawn = false;  // rows 1, 2 and 23 are on the caller's screen
};

BrowserState& TheBrowser();
void ResetBrowser();
// Whether rows 1, 2 and 23 are on the caller's screen, for the screens of
// other layers (the chat, an advertisement) that draw or clear them.
void SetFrameDrawn(bool drawn);

// Rows 3, 4, 5..20 and 21.
void DrawListScreen();
// Rows 5..20: the page that starts at PageTop.
void DrawRows();
// The number column of CurrentLine, highlighted / plain.
void MarkLine();
void UnmarkLine();
// Moves the marker to view line n on the current page.
void MoveMarker(int n);

// True when view line n (1..VisibleCount) shows an entry created on or
// after the caller's previous visit.
bool IsNewLine(int n);
// True when a page follows the current one.
bool HasNextPage();

}  // namespace browser
