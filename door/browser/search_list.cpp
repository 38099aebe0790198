#include "door/browser/search_list.h"

#include <cctype>
#include <string>

#include "door/browser/edit_field.h"
#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/browser/screen_areas.h"
#include "door/browser/search_fields.h"
#include "door/browser/text_helpers.h"
#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/records/day_number.h"
#include "door/store/list_store.h"
#include "door/store/list_view.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"

namespace browser {

namespace {

constexpr char kDot = '\xFA';
constexpr const char* kFieldNames[] = {"[BBS Name]", " [Phone]", " [Location]", " [Software]",
                                       " [SysOp]"};

void DrawChoice(bool text) {
  const session::DoorConfig& c = session::TheConfig();
  auto item = [&](const char* word, bool chosen) {
    term::SetColour(c.ColourBarText, chosen ? c.ColourHighlightBack : 0);
    term::SendChar(kDot);
    if (chosen) {
      term::SetFore(c.ColourHighlight);
      term::SendText(word);
    } else {
      term::SendTinted(word);
    }
    term::SetFore(c.ColourBarText);
    term::SendChar(kDot);
  };
  term::GotoXY(62, 22);
  item("String", text);
  term::CursorRight(4);
  item("Date", !text);
  term::SetBack(0);
  if (text) term::CursorLeft(10);
}

void DrawQuestion(bool text) {
  term::GotoXY(1, 22);
  term::SendTinted("Would You Like To Enter A Search String Or Search By Date?  ");
  term::SetFore(session::TheConfig().ColourBracket);
  term::SendText("\x1b[K[\x1b[8C]  [\x1b[6C]");
  DrawChoice(text);
}

// The number typed, as the days prompt reads it: leading blanks skipped,
// anything that is not a number 0; kept in 16 bits.
int DaysTyped(const std::string& text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return 0;
  int n = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return 0;
    n = n * 10 + (text[at] - '0');
  }
  return n & 0xFFFF;
}

void LogSearch() {
  const store::StoreState& st = store::TheStore();
  if (st.DaysBack > 0) {
    session::WriteLog("User searched by date (Days back: " + std::to_string(st.DaysBack) + ").");
    return;
  }
  session::WriteLog("User searched for keyword \"" + st.SearchText + "\".");
  std::string fields;
  for (int bit = 0; bit < 5; ++bit)
    if (st.SearchFields >> bit & 1) fields += kFieldNames[bit];
  session::WriteLog("Fields searched: " + fields);
}

void RedrawAfterPause() {
  if (term::PausePrompt() == term::kKeyRedraw) {
    DrawListScreen();
  } else {
    DrawRows();
  }
}

void ShowSearchBanner() {
  term::SendText("\x1b[1;1H");
  term::SendColourReset();
  term::SendText("\x1b[K");
  term::CursorRight(22);
  term::SendTinted("SEARCH MODE - Press [ESC] to return.");
}

}  // namespace

int AskStringOrDate() {
  bool text = true;
  DrawQuestion(text);
  for (;;) {
    const unsigned char key = static_cast<unsigned char>(std::toupper(term::GetKey()));
    switch (key) {
      case term::kKeyRedraw:
        DrawListScreen();
        DrawQuestion(text);
        break;
      case term::kKeyRight:
      case term::kKeyLeft:
      case term::kKeyUp:
      case term::kKeyDown:
        text = !text;
        DrawChoice(text);
        break;
      case 'S':
        if (!text) DrawChoice(true);
        return 0;
      case 'D':
        if (text) DrawChoice(false);
        return 1;
      case term::kKeyEnter:
      case ' ':
        return text ? 0 : 1;
      case term::kKeyEscape:
        return 2;
      default:
        break;
    }
  }
}

bool EnterSearchText() {
  std::string searchText = store::TheStore().SearchText;
  bool redrawn = false;
  FieldEnd end;
  do {
    term::GotoXY(1, 22);
    term::SendTinted(" Please Enter A Search String:");
    term::ClearEol();
    end = EditField(searchText, FieldSpec{.maxLen = 30, .col = 33, .row = 22}).end;
    if (end == FieldEnd::kRedraw) {
      redrawn = true;
      DrawListScreen();
    }
  } while (end != FieldEnd::kEnter && end != FieldEnd::kEscape);
  if (searchText.empty() || end == FieldEnd::kEscape) {
    store::SetSearchText("");
    term::GotoXY(2, 22);
    term::SendTinted("Search Aborted!    ");
    term::ClearEol();
    term::PausePrompt();
    return redrawn;
  }
  searchText = UpperCase(searchText);
  store::SetSearchText(searchText);
  term::GotoXY(2, 22);
  term::SendTinted("Search String: " + searchText);
  term::ClearEol();
  return redrawn;
}

void EnterDaysBack() {
  const store::StoreState& st = store::TheStore();
  store::SetSearchText("");
  std::string typed;
  FieldEnd end;
  do {
    term::GotoXY(1, 22);
    term::SendTinted(" Search For BBSs Entered After How Many Days Ago?  ");
    term::ClearEol();
    end = EditField(typed, FieldSpec{.maxLen = 3, .col = 52, .row = 22}).end;
    if (end == FieldEnd::kRedraw) DrawListScreen();
  } while (end != FieldEnd::kEnter && end != FieldEnd::kEscape);
  if (typed.empty()) {
    store::SetDaysBack((store::Today() - st.LastVisit) & 0xFFFF);
  } else if (end == FieldEnd::kEscape) {
    store::SetDaysBack(0);
  } else {
    store::SetDaysBack(DaysTyped(typed));
  }
}

void SearchList() {
  const store::StoreState& st = store::TheStore();
  const bool wasSearching = st.List.SearchMode;
  store::SetDaysBack(0);
  term::SetTickerMode(term::kTickerOther);
  switch (AskStringOrDate()) {
    case 0:
      EnterSearchText();
      if (st.SearchText.empty()) return;
      if (!ChooseSearchFields() || st.SearchText.empty()) return;
      break;
    case 1:
      EnterDaysBack();
      if (st.DaysBack == 0) return;
      break;
    default:
      return;
  }
  // A new search replaces the one shown: back to the whole list first, so
  // that the view is filtered from every entry.
  if (st.List.SearchMode) store::ToggleView();
  LogSearch();
  store::ToggleView();
  const int found = st.List.VisibleCount;
  session::WriteLog("Veldrix found " + std::to_string(found) + " matches.");
  term::SendText("\x1b[22;2H");
  term::SendColourReset();
  term::SendText("\x1b[K");
  BrowserState& b = TheBrowser();
  if (found == 0) {
    term::SendTinted("Search Results:  No Matches Found.    ");
    store::ToggleView();
    RedrawAfterPause();
    if (wasSearching) term::ShowTitleLine();
    return;
  }
  b.MenuItem = kItemView;
  term::SendTinted("Veldrix Found " + std::to_string(found) + " Match");
  term::SendTinted(found == 1 ? ".    " : "es.    ");
  b.CurrentLine = b.PageTop = 1;
  RedrawAfterPause();
  if (!wasSearching) ShowSearchBanner();
}

}  // namespace browser
