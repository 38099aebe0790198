#include "door/browser/list_commands.h"

#include <string>

#include "door/browser/bbs_viewer.h"
#include "door/browser/edit_field.h"
#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/browser/screen_areas.h"
#include "door/browser/yes_no.h"
#include "door/context/activity_log.h"
#include "door/context/door_session.h"
#include "door/context/visit_file.h"
#include "door/store/list_delete.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "door/term/ticker.h"
#include "platform/console.h"
#include "platform/environment.h"

namespace browser {

namespace {

// The field takes digits only, but the word filter may have masked some
// of them on the way out; such a number is no number (0), never a fault.
int NumberTyped(const std::string& text) {
  if (text.empty()) return 0;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

void ConfirmExit() {
  StartRow22Prompt();
  for (;;) {
    term::SendTinted("Exit To BBS:  Are You Sure?");
    const FieldEnd answer = AskYesNo(true, 34, 43, 22);
    if (answer == FieldEnd::kYes) term::EndSession(false);
    if (answer == FieldEnd::kNo) return;
    DrawListScreen();
    MarkLine();  // the fresh rows carry no marker
    term::GotoXY(2, 22);
  }
}

void EnterNumber(char firstDigit) {
  term::SetTickerMode(term::kTickerOther);
  std::string text;
  FieldEnd end;
  for (;;) {
    term::GotoXY(2, 22);
    term::SendTinted("Enter BBS Number To View: ");
    term::ClearEol();
    text = std::string(1, firstDigit);
    end = EditField(text, FieldSpec{.maxLen = 3, .col = 29, .row = 22, .digits = true}).end;
    if (end != FieldEnd::kRedraw) break;
    DrawListScreen();
  }
  BrowserState& b = TheBrowser();
  if (end == FieldEnd::kEscape) {
    DrawMenuBar();
  } else {
    const int n = NumberTyped(text);
    if (n >= 1 && n <= store::TheList().VisibleCount) {
      if (n >= b.PageTop && n < b.PageTop + kPageLines) MoveMarker(n);
      ViewEntry(store::TheList().View[static_cast<std::size_t>(n)]);
    } else {
      term::GotoXY(2, 22);
      term::SendTinted("Invalid BBS Number.    ");
      if (term::PausePrompt() == term::kKeyRedraw) DrawListScreen();
      DrawMenuBar();
    }
  }
  MarkLine();
  MarkItem();
}

void SysopDelete() {
  term::SetTickerMode(term::kTickerOther);
  BrowserState& b = TheBrowser();
  for (;;) {
    StartRow22Prompt();
    term::SendTinted("Delete BBS:  Are You Sure?");
    const FieldEnd answer = AskYesNo(true, 33, 42, 22);
    if (answer == FieldEnd::kRedraw) {
      DrawListScreen();
      MarkLine();  // the fresh rows carry no marker
      continue;
    }
    if (answer == FieldEnd::kYes) {
      const store::BbsList& list = store::TheList();
      if (store::DeleteEntry(list.View[static_cast<std::size_t>(b.CurrentLine)]).SearchViewEmptied)
        term::ShowTitleLine();
      if (b.CurrentLine > list.VisibleCount) b.CurrentLine = list.VisibleCount;
      if (b.CurrentLine < b.PageTop) b.PageTop -= kPageLines;
      // A shorter list may have taken the highlighted item's page away.
      if (!ItemAvailable(b.MenuItem)) b.MenuItem = kItemView;
      DrawListScreen();
      DrawMenuBar();
      MarkLine();
    }
    break;
  }
  DrawMenuBar();
  MarkItem();
}

void ViewLog() {
  term::SetTickerMode(term::kTickerFullScreen);
  term::SetColour(3, 0);
  term::ClearScreen();
  const std::string log = platform::HomeDir() + "VELDRIX.LOG";
  term::ShowFile(log, false);
  session::WriteLog("User viewed log file.");
  term::PausePrompt();
  term::SendText("\x1b[10D");
  term::SendTinted("Would You Like To Delete The Log File?  ");
  if (AskYesNo(false, 43, 52, platform::ConsoleWhereY()) == FieldEnd::kYes) {
    session::DeleteFile(log);
    session::WriteLog(session::TheSession().UserName + " deleted the log file.");
  }
  term::SetBack(0);
  term::ShowHeader(store::TheList().SearchMode);
  DrawListScreen();
  term::ShowRule();
  DrawMenuBar();
  term::SetTickerMode(term::kTickerMainList);
  term::Ticker();
  MarkLine();
  MarkItem();
}

}  // namespace browser
