#include "door/term/ticker.h"

#include "door/context/door_session.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "door/term/ticker_texts.h"
#include "platform/console.h"
#include "platform/random.h"

namespace term {
namespace {

int ListCount() { return store::TheList().Count; }
int MatchCount() { return store::TheList().VisibleCount; }
bool SearchMode() { return store::TheList().SearchMode; }

std::uint8_t ChooseKind() {
  TickerState& ticker = TheTicker();
  if (ticker.LastKind != kKindRemark && platform::Random(50) == 0) return kKindRemark;
  if (ticker.LastKind != kKindSlowModem && platform::Random(50) == 0 && session::TheSession().Baud == 2400)
    return kKindSlowModem;
  int newEntries = NewEntryCount();
  bool mainList = TheInput().TickerMode == kTickerMainList;
  int kind;
  do {
    kind = (mainList ? platform::Random(5) : platform::Random(3)) + 1;
  } while (kind == ticker.LastKind || (kind == kKindNewBoards && newEntries == 0));
  return static_cast<std::uint8_t>(kind);
}

void ShowKind(std::uint8_t kind) {
  switch (kind) {
    case kKindListSize:
      if (SearchMode()) {
        int n = MatchCount();
        CursorRight(25);
        SendTinted("SEARCH MODE: " + TickerNumber(n) + " Match" + (n == 1 ? " Found." : "es Found."));
      } else {
        CursorRight(23);
        SendTinted(TickerS1() + TickerNumber(ListCount()) + " " + TickerS2());
      }
      break;
    case kKindTimeLeft: {
      int m = TimeRemaining();
      if (m < 6) {
        CursorRight(14);
        SendTinted(TickerS3());
        SetFore(28);
        SendText(TickerNumber(m));
        SendTinted(" " + TickerS4());
      } else {
        CursorRight(25);
        SendTinted(TickerS5() + TickerNumber(m) + " " + TickerS6());
      }
      break;
    }
    case kKindNewBoards: {
      int n = NewEntryCount();
      if (n == 1) {
        CursorRight(16);
        SendTinted(TickerS7());
      } else {
        CursorRight(15);
        SendTinted(TickerNumber(n) + " " + TickerS8());
      }
      break;
    }
    case kKindHint:
      if (SearchMode()) {
        CursorRight(23);
        SendTinted(TickerS9());
      } else {
        CursorRight(31);
        SendTinted(TickerS10());
      }
      break;
    case kKindArrows:
      CursorRight(17);
      SendTinted(TickerS11());
      break;
    case kKindRemark:
      CursorRight(25);
      SendTinted(TickerS12());
      break;
    case kKindSlowModem:
      CursorRight(11);
      SendTinted(TickerS13());
      break;
  }
}

}  // namespace

TickerState& TheTicker() {
  static TickerState state;
  return state;
}

void ResetTicker() { TheTicker() = TickerState{}; }
void SetChatActive(bool active) { TheTicker().ChatActive = active; }

std::string ChatBanner() {
  return " SysOp-To-User Chat Mode..." + std::string(10, ' ') + "[Ctrl\xF9R \xFE Redraw]" +
         std::string(3, ' ') + "[Ctrl\xF9W \xFE Wipe Window]";
}

std::string TickerNumber(int n) { return std::to_string(n).substr(0, 3); }

int NewEntryCount() {
  const store::BbsList& list = store::TheList();
  std::int32_t lastVisit = store::TheStore().LastVisit;
  int count = 0;
  for (int i = 1; i <= list.Count && i <= store::kMaxEntries; ++i)
    if (list.Entries[i] != nullptr && list.Entries[i]->Created >= lastVisit) ++count;
  return count;
}

void Unscramble(unsigned char* bytes, int length) {
  platform::SeedRandom(kTickerSeed);
  for (int i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(bytes[i] - platform::Random(255));
}

void Ticker() {
  const InputState& input = TheInput();
  TickerDrawn();
  int x = platform::ConsoleWhereX(), y = platform::ConsoleWhereY();
  unsigned char attr = platform::ConsoleAttr();
  GotoXY(1, 24);
  SetBack(0);
  ClearEol();
  if (TheTicker().ChatActive) {
    SendTinted(ChatBanner());
    return;
  }
  if (input.TickerMode != kTickerFullScreen) {
    std::uint8_t kind = ChooseKind();
    TheTicker().LastKind = kind;
    ShowKind(kind);
  }
  GotoXY(x, y);
  SetColour(attr % 16, attr / 16);
}

}  // namespace term
