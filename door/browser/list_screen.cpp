#include "door/browser/list_screen.h"

#include <cstdio>
#include <string>

#include "door/browser/list_template.h"
#include "door/browser/text_helpers.h"
#include "door/context/config.h"
#include "door/store/list_store.h"
#include "door/term/output.h"

namespace browser {

namespace {

constexpr char kNewLeft = '\xAF';   // >>
constexpr char kNewRight = '\xAE';  // <<
constexpr char kAdMark = '\xF8';

const store::BbsRecord* EntryOnLine(int n) {
  const store::BbsList& list = store::TheList();
  if (n < 1 || n > list.VisibleCount) return nullptr;
  return list.Entries[list.View[static_cast<std::size_t>(n)]].get();
}

std::string NumberText(int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", n % 1000);
  return digits;
}

// The number column of a line in its plain look: five columns, or six
// with the blank that parts it from the ad mark.
void SendPlainNumber(int n, bool withGap) {
  const session::DoorConfig& c = session::TheConfig();
  if (IsNewLine(n)) {
    term::SetColour(c.ColourOther, 0);
    term::SendChar(kNewLeft);
    term::SetFore(c.ColourDigit);
    term::SendText(NumberText(n));
    term::SetFore(c.ColourOther);
    term::SendText(withGap ? std::string(1, kNewRight) + " " : std::string(1, kNewRight));
  } else {
    term::SetColour(c.ColourDigit, 0);
    term::SendText(" " + NumberText(n) + (withGap ? "  " : " "));
  }
}

int RowOf(int line) { return line - TheBrowser().PageTop + kFirstListRow; }

}  // namespace

BrowserState& TheBrowser() {
  static BrowserState state;
  return state;
}

void ResetBrowser() { TheBrowser() = BrowserState{}; }

void SetFrameDrawn(bool drawn) { TheBrowser().FrameDrawn = drawn; }

bool IsNewLine(int n) {
  const store::BbsRecord* e = EntryOnLine(n);
  return e != nullptr && e->Created >= store::TheStore().LastVisit;
}

bool HasNextPage() { return TheBrowser().PageTop + 15 < store::TheList().VisibleCount; }

void DrawRows() {
  const BrowserState& b = TheBrowser();
  for (int r = kFirstListRow; r < kFirstListRow + kPageLines; ++r) {
    const int n = b.PageTop + r - kFirstListRow;
    term::GotoXY(1, r);
    const store::BbsRecord* e = EntryOnLine(n);
    if (e == nullptr) {
      term::ClearEol();
      continue;
    }
    SendPlainNumber(n, true);
    if (e->AdId != 0) {
      term::SendTinted(std::string(1, kAdMark));
    } else {
      term::SendText(" ");
    }
    SendTemplateLine(*e);
    EndTemplateRow();
  }
}

void DrawListScreen() {
  term::GotoXY(1, 3);
  term::SetBack(0);
  SendHeadings();
  EndTemplateRow();
  term::GotoXY(1, 4);
  SendUnderlines();
  EndTemplateRow();
  DrawRows();
  term::GotoXY(1, 21);
  term::SendShimmer(RepeatChar('\xC4', 80));
}

void MarkLine() {
  const BrowserState& b = TheBrowser();
  if (EntryOnLine(b.CurrentLine) == nullptr) return;
  const session::DoorConfig& c = session::TheConfig();
  term::GotoXY(1, RowOf(b.CurrentLine));
  if (IsNewLine(b.CurrentLine)) {
    term::SetColour(c.ColourBarText, c.ColourHighlightBack);
    term::SendChar(kNewLeft);
    term::SetFore(c.ColourHighlight);
    term::SendText(NumberText(b.CurrentLine));
    term::SetFore(c.ColourBarText);
    term::SendChar(kNewRight);
  } else {
    term::SetColour(c.ColourHighlight, c.ColourHighlightBack);
    term::SendText(" " + NumberText(b.CurrentLine) + " ");
  }
}

void UnmarkLine() {
  const BrowserState& b = TheBrowser();
  if (EntryOnLine(b.CurrentLine) == nullptr) return;
  term::GotoXY(1, RowOf(b.CurrentLine));
  SendPlainNumber(b.CurrentLine, false);
}

void MoveMarker(int n) {
  UnmarkLine();
  TheBrowser().CurrentLine = n;
  MarkLine();
}

}  // namespace browser
