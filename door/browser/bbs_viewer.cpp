#include "door/browser/bbs_viewer.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "door/browser/entry_display.h"
#include "door/browser/entry_editor.h"
#include "door/browser/export_hooks.h"
#include "door/browser/lightbar.h"
#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/browser/screen_areas.h"
#include "door/browser/text_helpers.h"
#include "door/browser/yes_no.h"
#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/records/day_number.h"
#include "door/store/list_delete.h"
#include "door/store/list_sort.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "door/term/ticker.h"

namespace browser {

namespace {

enum ViewerItems { kReturn = 1, kAd = 2, kEdit = 3, kDelete = 4, kVerify = 5 };

constexpr int kItemColumn[] = {0, 6, 20, 40, 52, 66};
constexpr char kDot = '\xFA';

struct Viewer {
  int position;  // list position of the entry
  int item = kReturn;

  store::BbsRecord& Entry() const { return *store::TheList().Entries[position]; }
  bool HasAd() const { return Entry().AdId != 0; }
  bool Restricted() const { return IsRestricted(Entry()); }
};

std::string ItemText(const Viewer& v, int item) {
  switch (item) {
    case kReturn: return "Return";
    case kAd: return v.HasAd() ? "View ANSI Ad" : "Upld ANSI Ad";
    case kEdit: return "Edit";
    case kDelete: return "Delete";
    default: return "Verify";
  }
}

// What the caller may do with the entry now. The rights are looked at
// again for every key: viewing a missing advertisement takes the entry's
// AdId away, and the item then offers an upload, which only the owner and
// the sysop may make.
bool Allowed(const Viewer& v, int item) {
  if (item == kReturn || (item == kAd && v.HasAd())) return true;
  return !v.Restricted();
}

void SendItem(const Viewer& v, int item, bool marked) {
  const session::DoorConfig& c = session::TheConfig();
  term::SetColour(c.ColourBarText, marked ? c.ColourHighlightBack : 0);
  term::SendText(std::string(2, kDot));
  if (marked) {
    term::SetFore(c.ColourHighlight);
    term::SendText(ItemText(v, item));
  } else if (!Allowed(v, item)) {
    term::SetFore(c.ColourDim);
    term::SendText(ItemText(v, item));
  } else {
    term::SendTinted(ItemText(v, item));
  }
  term::SetFore(c.ColourBarText);
  term::SendText(std::string(2, kDot));
}

void DrawItem(const Viewer& v, int item, bool marked) {
  term::GotoXY(kItemColumn[item], 22);
  SendItem(v, item, marked);
  term::SetBack(0);
}

void DrawCommandBar(const Viewer& v) {
  const int bracket = session::TheConfig().ColourBracket;
  term::GotoXY(2, 22);
  term::SetColour(bracket, 0);
  term::SendChar(' ');
  for (int item = kReturn; item <= kVerify; ++item) {
    term::SetFore(bracket);
    term::SendText("  [");
    SendItem(v, item, false);
    term::SetFore(bracket);
    term::SendChar(']');
  }
}

// The rule on row 21, the bar on row 22 and the highlight.
void DrawBarWithRule(const Viewer& v) {
  term::GotoXY(1, 21);
  term::SendShimmer(RepeatChar('\xC4', 80));
  DrawCommandBar(v);
  DrawItem(v, v.item, true);
}

// After a screen of its own (an advertisement shown or uploaded) the
// viewer draws itself again in full.
void RedrawWhole(const Viewer& v) {
  term::SetBack(0);
  term::ShowHeader(store::TheList().SearchMode);
  ShowEntry(v.position);
  DrawBarWithRule(v);
  term::ShowRule();
  TheBrowser().FrameDrawn = true;
  term::SetTickerMode(term::kTickerOther);
  term::Ticker();
}

void Message(const std::string& text) {
  term::GotoXY(3, 22);
  term::SendTinted(text);
  term::ClearEol();
}

void Edit(const Viewer& v) {
  store::BbsRecord& entry = v.Entry();
  const std::string oldName = UpperCase(entry.Name);
  ClearPrompts();
  if (!EditEntry(v.position)) return;
  session::WriteLog("Edited BBS \"" + entry.Name.str() + "\".");
  entry.Verified = store::Today();
  if (UpperCase(entry.Name) != oldName) store::MarkUnsorted();
  store::SaveEntry(v.position);
}

// True when the entry was deleted (the viewer then ends).
bool Delete(const Viewer& v) {
  for (;;) {
    term::GotoXY(5, 22);
    term::SendTinted("   Are You Sure That You Want To Delete This BBS?");
    term::ClearEol();
    const FieldEnd answer = AskYesNo(true, 59, 68, 22);
    if (answer == FieldEnd::kRedraw) {
      ShowEntry(v.position);
      continue;
    }
    if (answer == FieldEnd::kNo) return false;
    break;
  }
  // An emptied search view gives way to the whole list: the title line
  // goes back over the search-mode line.
  if (store::DeleteEntry(v.position).SearchViewEmptied) term::ShowTitleLine();
  BrowserState& b = TheBrowser();
  const int visible = store::TheList().VisibleCount;
  if (b.CurrentLine > visible) b.CurrentLine = visible;
  if (b.CurrentLine < b.PageTop) b.PageTop -= kPageLines;
  // A shorter list may have taken the highlighted menu item's page away.
  if (!ItemAvailable(b.MenuItem)) b.MenuItem = kItemView;
  Message("BBS Has Been Deleted!    ");
  term::PausePrompt();
  return true;
}

void Verify(const Viewer& v) {
  store::BbsRecord& entry = v.Entry();
  session::WriteLog("BBS \"" + entry.Name.str() + "\" verified.");
  const std::int32_t today = store::Today();
  if (entry.Verified != today) {
    entry.Verified = today;
    store::SaveEntry(v.position);
    term::GotoXY(21, 8);
    term::SendTinted(store::DayText(today));
  }
  Message("BBS Has Been Verified!    ");
  term::PausePrompt();
}

// A shown or uploaded advertisement took the whole screen, which is drawn
// again; a refusal or a missing advertisement used only row 22, where the
// bar comes back (with the item's new text when the entry lost or gained
// its advertisement).
void Advertisement(Viewer& v) {
  AdScreen screen = AdScreen::kMessageRow;
  if (v.HasAd()) {
    screen = CallViewAd(v.Entry());
  } else {
    const std::uint32_t before = v.Entry().AdId;
    screen = CallUploadAd(v.Entry());
    if (v.Entry().AdId != before) store::SaveEntry(v.position);
    if (screen == AdScreen::kWholeScreen) {
      term::SetBack(0);
      term::ClearScreen();
    }
  }
  // A stranger's advertisement that went missing leaves nothing to do on
  // its item.
  if (!Allowed(v, v.item)) v.item = kReturn;
  if (screen == AdScreen::kWholeScreen) {
    RedrawWhole(v);
  } else {
    DrawCommandBar(v);
    DrawItem(v, v.item, true);
  }
}

// Acts on the item (the highlighted one, or the one a hot key names);
// true when the viewer ends. Screens redrawn here mark the highlighted item.
bool Act(Viewer& v, int item) {
  if (!Allowed(v, item)) return false;
  switch (item) {
    case kReturn:
      return true;
    case kAd:
      Advertisement(v);
      return false;
    case kEdit:
      Edit(v);
      return true;
    case kDelete:
      if (Delete(v)) return true;
      DrawCommandBar(v);
      DrawItem(v, v.item, true);
      return false;
    default:
      Verify(v);
      return true;
  }
}

// Hot keys act on their item without moving the highlight there first;
// 0 when the key names no item the caller may use.
int HotKeyItem(const Viewer& v, unsigned char key) {
  int item = 0;
  switch (key) {
    case 'R': item = kReturn; break;
    case 'U': item = v.HasAd() ? 0 : kAd; break;
    case 'V': item = v.HasAd() ? kAd : kVerify; break;
    case 'E': item = kEdit; break;
    case 'D': item = kDelete; break;
    default: break;
  }
  return item != 0 && Allowed(v, item) ? item : 0;
}

void CommandLoop(Viewer& v) {
  DrawBarWithRule(v);
  // The highlight passes over the items the caller may not use; Return is
  // always there to land on.
  const Lightbar bar{kVerify, [&v](int item, bool marked) { DrawItem(v, item, marked); },
                     [&v](int item) { return Allowed(v, item); }};
  for (;;) {
    const unsigned char key = static_cast<unsigned char>(std::toupper(term::GetKey()));
    if (const int hot = HotKeyItem(v, key); hot != 0) {
      if (Act(v, hot)) return;
      continue;
    }
    if (MoveLightbar(bar, key, v.item)) continue;
    switch (key) {
      case term::kKeyRedraw:
        ShowEntry(v.position);
        DrawBarWithRule(v);
        break;
      case term::kKeyEscape:
        return;
      case term::kKeyEnter:
      case ' ':
        if (Act(v, v.item)) return;
        break;
      default:
        break;
    }
  }
}

}  // namespace

void ViewEntry(int i) {
  const store::BbsList& list = store::TheList();
  if (i < 1 || i > list.Count) return;
  store::ReadComment(i);
  ShowEntry(i);
  Viewer v{i};
  if (v.Restricted() && !v.HasAd()) {
    // Nothing the caller may do here but look.
    term::GotoXY(36, 21);
    term::PausePrompt();
  } else {
    CommandLoop(v);
  }
  DrawListScreen();
  DrawMenuBar();
}

}  // namespace browser
