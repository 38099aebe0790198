#include "door/browser/entry_display.h"

#include "door/browser/screen_areas.h"
#include "door/browser/text_helpers.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/records/baud_names.h"
#include "door/records/day_number.h"
#include "door/store/list_store.h"
#include "door/term/output.h"

namespace browser {

namespace {

constexpr int kLeftValue = 21, kLeftClose = 47, kRightValue = 66, kRightClose = 79;
constexpr int kCommentValue = 4;

void Bracket(char c) {
  term::SetFore(session::TheConfig().ColourFieldBracket);
  term::SendChar(static_cast<unsigned char>(c));
}

void Dots(int count) {
  term::SetFore(session::TheConfig().ColourDim);
  term::SendText(RepeatChar('\xFA', count));
}

// One row of the two columns. Every row but the first starts with CR LF
// and a blank: the row above ends in column 79, so the line feed takes the
// cursor down on every terminal, 80 columns wide or wider, instead of the
// wrap at column 80 that a wider terminal never makes.
void SendRow(const std::string& leftLabel, const std::string& left, const std::string& rightLabel,
             const std::string& right, bool first = false) {
  if (!first) term::SendText("\r\n ");
  term::SendTinted(leftLabel);
  SendValueBox(left, kLeftValue, kLeftClose);
  term::SendTinted(rightLabel);
  SendValueBox(right, kRightValue, kRightClose);
}

}  // namespace

bool IsRestricted(const store::BbsRecord& entry) {
  const session::DoorSession& s = session::TheSession();
  if (s.SecurityLevel >= session::TheConfig().SysopLevel) return false;
  // The names are compared whole. The record keeps 25 characters of the
  // name that added the entry, so a longer name never matches: two callers
  // whose names differ only after the 25th would otherwise own each
  // other's boards.
  return entry.AddedBy.str() != s.UserName;
}

bool HasExtraField() { return !session::TheConfig().ExtraFieldLabel.empty(); }

std::string PayText(std::uint8_t pay) { return pay != 0 ? "Yes" : "No!"; }

void SendValueBox(const std::string& value, int valueCol, int closeCol) {
  term::SetBack(0);
  Bracket('[');
  Dots(1);
  term::SendTinted(value);
  Dots(closeCol - valueCol - static_cast<int>(value.size()));
  Bracket(']');
}

void ShowEntry(int i) {
  ClearContent();
  const store::BbsList& list = store::TheList();
  if (i < 1 || i > list.Count) return;
  const store::BbsRecord& e = *list.Entries[i];
  const std::string minBaud = store::BaudName(e.MinBaud), maxBaud = store::BaudName(e.MaxBaud);
  term::GotoXY(2, 4);
  SendRow("BBS Name      :  ", e.Name, "   Software  :  ", e.Software, true);
  if (HasExtraField()) {
    const std::string label = session::TheConfig().ExtraFieldLabel.str();
    SendRow("SysOp's Name  :  ", e.SysOp, "   Baud Rate :  ", minBaud + " - " + maxBaud);
    SendRow("Phone Number  :  ", e.Phone, "   Hours     :  ", e.Hours);
    SendRow("Location      :  ", e.Location, "   Pay BBS   :  ", PayText(e.Pay));
    SendRow("Last Verified :  ", store::DayText(e.Verified), "   " + PadRight(label, 10) + ":  ",
            e.Extra);
  } else {
    SendRow("SysOp's Name  :  ", e.SysOp, "   Min. Baud :  ", minBaud);
    SendRow("Phone Number  :  ", e.Phone, "   Max. Baud :  ", maxBaud);
    SendRow("Location      :  ", e.Location, "   Hours     :  ", e.Hours);
    SendRow("Last Verified :  ", store::DayText(e.Verified), "   Pay BBS   :  ", PayText(e.Pay));
  }
  term::SendLine("\r\n");
  term::SendTinted(" Message Nets  :  ");
  if (e.Networks.empty()) {
    // "None" stands in the dim colour of the dots, not tinted like a value.
    term::SetBack(0);
    Bracket('[');
    Dots(1);
    term::SendText("None");
    Dots(kRightClose - kLeftValue - 4);
    Bracket(']');
  } else {
    SendValueBox(e.Networks, kLeftValue, kRightClose);
  }
  term::SendLine("\r\n");
  term::SendTinted(" Comment:");
  term::SendText("\r\n");
  for (const auto& line : list.Comment.Lines) {
    term::SendText("\r\n ");
    SendValueBox(line, kCommentValue, kRightClose);
  }
}

void ShowEntryForEdit(int i) {
  ShowEntry(i);
  term::GotoXY(1, 20);
  term::SendShimmer(RepeatChar('\xC4', 80));
}

}  // namespace browser
