#include "door/browser/add_entry.h"

#include <cstdint>

#include "door/browser/entry_display.h"
#include "door/browser/entry_editor.h"
#include "door/browser/export_hooks.h"
#include "door/browser/list_screen.h"
#include "door/browser/screen_areas.h"
#include "door/browser/yes_no.h"
#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/records/day_number.h"
#include "door/store/list_sort.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"

namespace browser {

namespace {

// The top speed of each connect-speed band; faster (and every speed that
// reads as negative in 16 bits, such as 38400) gives index 10.
constexpr int kBandTop[] = {2400, 9600, 14400, 16800, 19200, 21600, 26400, 28800, 31200};

void OfferAdvertisement(int position) {
  const bool offered =
      session::TheProtocols().Count != 0 || session::TheSession().LocalSession;
  if (!offered) return;
  for (;;) {
    term::GotoXY(17, 21);
    term::SendTinted("Would You Like To Upload An ANSI Ad For This BBS?");
    const FieldEnd answer = AskYesNo(false, 33, 42, 22);
    if (answer == FieldEnd::kRedraw) {
      ShowEntryForEdit(position);
      term::SetTickerMode(term::kTickerOther);
      continue;
    }
    if (answer == FieldEnd::kYes) {
      store::BbsRecord& entry = *store::TheList().Entries[position];
      const std::uint32_t before = entry.AdId;
      const AdScreen screen = CallUploadAd(entry);
      if (store::TheList().Entries[position]->AdId != before) store::SaveEntry(position);
      if (screen == AdScreen::kWholeScreen) {
        term::SetBack(0);
        term::ClearScreen();
        term::ShowHeader(store::TheList().SearchMode);
        term::ShowRule();
        TheBrowser().FrameDrawn = true;
      }
    }
    return;
  }
}

}  // namespace

int MaxBaudForSpeed(std::int32_t baud) {
  const int speed = static_cast<std::int16_t>(static_cast<std::uint16_t>(baud & 0xFFFF));
  if (speed == 0) return 3;
  if (speed < 0) return 10;
  for (int k = 0; k < 9; ++k)
    if (speed <= kBandTop[k]) return k + 1;
  return 10;
}

void AddEntry() {
  const session::DoorSession& s = session::TheSession();
  store::BbsRecord entry;
  entry.SysOp = s.UserName;
  entry.Verified = entry.Created = store::Today();
  entry.AddedBy = s.UserName;
  entry.MinBaud = 1;
  entry.MaxBaud = static_cast<std::uint8_t>(MaxBaudForSpeed(s.Baud));
  const int position = store::OpenNewEntry(entry);
  if (position == 0) return;

  ShowEntry(position);
  if (!EditEntry(position)) {
    store::DropNewEntry();
    return;
  }
  store::KeepNewEntry();
  store::SaveEntry(position);
  const store::BbsList& list = store::TheList();
  session::WriteLog("Added BBS \"" + list.Entries[position]->Name.str() + "\" to list.");
  store::MarkUnsorted();
  OfferAdvertisement(position);
  if (list.SearchMode) {
    term::SendColourReset();
    term::SendText("\x1b[22;1H\x1b[K\x1b[21;8H");
    term::SendTinted("NOTE:  This BBS entry will not show up until you exit search mode.");
    term::GotoXY(36, 22);
    term::PausePrompt();
  }
}

}  // namespace browser
