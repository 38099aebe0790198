#include "door/browser/browse_list.h"

#include <cctype>

#include "door/browser/add_entry.h"
#include "door/browser/bbs_viewer.h"
#include "door/browser/export_hooks.h"
#include "door/browser/list_commands.h"
#include "door/browser/list_paging.h"
#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/browser/online_help.h"
#include "door/browser/screen_areas.h"
#include "door/browser/search_list.h"
#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/store/list_store.h"
#include "door/store/list_view.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "door/term/ticker.h"
#include "platform/environment.h"

namespace browser {

namespace {

bool IsSysop() {
  return session::TheSession().SecurityLevel >= session::TheConfig().SysopLevel;
}

void DrawFrame() {
  term::ShowHeader(store::TheList().SearchMode);
  term::ShowRule();
  TheBrowser().FrameDrawn = true;
}

// Auto-add mode: the caller adds one board and the session ends.
[[noreturn]] void AutoAdd() {
  if (store::TheList().Count >= store::kMaxEntries) {
    term::ClearScreen();
    term::SendTinted("Sorry, But The Maximum Number Of BBSs Have Been Exceeded!");
    term::SendText("\r\n\r\n");
    term::PausePrompt();
    term::EndSession(true);
  }
  term::SetTickerMode(term::kTickerOther);
  if (!TheBrowser().FrameDrawn) DrawFrame();
  term::Ticker();
  AddEntry();
  ClearRow21();
  term::EndSession(false);
}

void LeaveSearch() {
  BrowserState& b = TheBrowser();
  store::ToggleView();
  UnmarkItem();
  b.MenuItem = kItemView;
  term::ShowTitleLine();
  term::ClearEol();  // the search-mode line reaches further than the title
  // The full list may be longer than the search view was: the marker stays
  // on its line, and Next and Prev follow the list now shown.
  DrawRows();
  DrawPageItems();
  MarkItem();
  MarkLine();
}

void ActOnItem() {
  BrowserState& b = TheBrowser();
  switch (b.MenuItem) {
    case kItemView:
      term::SetTickerMode(term::kTickerOther);
      ViewEntry(store::TheList().View[static_cast<std::size_t>(b.CurrentLine)]);
      MarkLine();
      MarkItem();
      break;
    case kItemDownload:
      term::SetTickerMode(term::kTickerOther);
      CallDownloadList();
      MarkLine();
      MarkItem();
      break;
    case kItemAdd:
      term::SetTickerMode(term::kTickerOther);
      if (store::TheList().Count < store::kMaxEntries) {
        AddEntry();
        DrawListScreen();
      } else {
        term::GotoXY(2, 22);
        term::SendTinted("The Maximum Number Of BBSs Have Been Exceeded!    ");
        term::ClearEol();
        if (term::PausePrompt() == term::kKeyRedraw) DrawListScreen();
      }
      DrawMenuBar();
      MarkLine();
      b.MenuItem = kItemView;
      MarkItem();
      break;
    case kItemNext:
      NextPage();
      break;
    case kItemPrev:
      PrevPage();
      break;
    case kItemSearch:
      term::SetTickerMode(term::kTickerOther);
      SearchList();
      DrawMenuBar();
      MarkLine();
      MarkItem();
      break;
    default:
      if (store::TheList().SearchMode) {
        LeaveSearch();
      } else {
        term::SetTickerMode(term::kTickerOther);
        ConfirmExit();
        DrawMenuBar();
        MarkItem();
      }
      break;
  }
}

void SelectItem(int item) {
  HighlightItem(item);
  ActOnItem();
}

// The keys that act before the movement keys; false for any other key.
bool HandleCommandKey(unsigned char key) {
  const session::DoorConfig& config = session::TheConfig();
  if (key == static_cast<unsigned char>(std::toupper(config.LogViewKey)) &&
      config.LogDisabled == 0 && IsSysop()) {
    ViewLog();
    return true;
  }
  if (key >= '0' && key <= '9') {
    EnterNumber(static_cast<char>(key));
    return true;
  }
  switch (key) {
    case 'V': SelectItem(kItemView); return true;
    case 'D': SelectItem(kItemDownload); return true;
    case 'A':
      if (ItemAvailable(kItemAdd)) SelectItem(kItemAdd);
      return true;
    case term::kKeyHome: GoHome(); return true;
    case term::kKeyEnd: GoEnd(); return true;
    case 'N':
    case term::kKeyPageDown:
      if (HasNextPage()) {
        NextPage();
        MarkItem();
      } else {
        MoveMarker(store::TheList().VisibleCount);
      }
      return true;
    case 'P':
    case term::kKeyPageUp:
      if (TheBrowser().PageTop > 1) {
        PrevPage();
        MarkItem();
      } else {
        MoveMarker(1);
      }
      return true;
    case 'Q':
    case term::kKeyEscape: SelectItem(kItemQuit); return true;
    case '?':
    case term::kKeyHelp:
      term::SetTickerMode(term::kTickerOther);
      ShowHelp();
      MarkLine();
      MarkItem();
      return true;
    case 'S': SelectItem(store::TheList().SearchMode ? kItemQuit : kItemSearch); return true;
    case 'R':
    case term::kKeyDelete:
      if (IsSysop()) SysopDelete();
      return true;
    default:
      return false;
  }
}

}  // namespace

void StartListScreen() {
  BrowserState& b = TheBrowser();
  term::SetTickerMode(term::kTickerMainList);
  if (b.FrameDrawn) {
    DrawListScreen();
    DrawMenuBar();
  } else {
    term::ShowHeader(store::TheList().SearchMode);
    DrawListScreen();
    DrawMenuBar();
    term::ShowRule();
    b.FrameDrawn = true;
    term::Ticker();
  }
  MarkLine();
  MarkItem();
}

void HandleListKey(unsigned char key) {
  key = static_cast<unsigned char>(std::toupper(key));
  if (HandleCommandKey(key)) return;
  BrowserState& b = TheBrowser();
  switch (key) {
    case term::kKeyRedraw:
      DrawListScreen();
      DrawMenuBar();
      MarkLine();
      MarkItem();
      break;
    case term::kKeyRight: HighlightItem(ItemRightOf(b.MenuItem)); break;
    case term::kKeyLeft: HighlightItem(ItemLeftOf(b.MenuItem)); break;
    case term::kKeyUp: LineUp(); break;
    case term::kKeyDown: LineDown(); break;
    case term::kKeyEnter:
    case ' ': ActOnItem(); break;
    default: break;
  }
}

void BrowseList() {
  if (platform::GetEnv("DSZLOG").empty() && !session::TheSession().LocalSession) {
    session::WriteLog("Don't forget to set the DSZLOG environment variable!");
  }
  BrowserState& b = TheBrowser();
  b.CurrentLine = b.PageTop = b.MenuItem = 1;
  if (session::TheConfig().AutoAdd) AutoAdd();
  StartListScreen();
  for (;;) {
    term::SetTickerMode(term::kTickerMainList);
    HandleListKey(term::GetKey());
  }
}

}  // namespace browser
