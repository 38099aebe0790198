#include "door/browser/list_template.h"

#include <vector>

#include "door/browser/text_helpers.h"
#include "door/context/config.h"
#include "door/records/baud_names.h"
#include "door/records/day_number.h"
#include "door/store/list_store.h"
#include "door/store/list_view.h"
#include "door/term/output.h"

namespace browser {

namespace {

constexpr char kLine = '\xC4';

enum class ItemKind { Colour, Field, Space };

struct TemplateItem {
  ItemKind kind = ItemKind::Space;
  int colour = 0;  // for a colour item; 0 = template colour off
  TemplateField field;
};

// What each item takes on the row.
int ItemWidth(const TemplateItem& item) {
  if (item.kind == ItemKind::Field) return item.field.width;
  return item.kind == ItemKind::Space ? 1 : 0;
}

// The items of the template, cut at column 80: a row that ran past it
// wrapped onto the next one and, on the last list row, over the rule.
std::vector<TemplateItem> ParseTemplate() {
  static const std::string kColours = "123456789ABCDEF";
  const std::string t = session::TheConfig().ListTemplate.str();
  std::vector<TemplateItem> items;
  int room = kTemplateColumns;
  for (std::size_t i = 0; i < t.size() && room > 0; ++i) {
    TemplateItem item;
    char c = t[i];
    if ((c == '@' || c == '%') && i + 1 < t.size()) {
      char arg = UpperCase(std::string(1, t[++i]))[0];
      if (c == '@') {
        std::size_t at = kColours.find(arg);
        item.kind = ItemKind::Colour;
        item.colour = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
      } else if (FieldForCode(arg, item.field)) {
        item.kind = ItemKind::Field;
      } else {
        continue;  // an unknown code writes nothing
      }
    } else if (c == '@' || c == '%') {
      continue;  // a code letter cut off by the end of the template
    }
    if (ItemWidth(item) > room) {
      item.field.width = room;
      item.field.heading = PadRight(item.field.heading, room);
    }
    room -= ItemWidth(item);
    items.push_back(item);
  }
  return items;
}

std::string PayText(const store::BbsRecord& e) { return e.Pay != 0 ? "Yes" : "No!"; }

}  // namespace

bool FieldForCode(char code, TemplateField& f) {
  const int phone = store::TheStore().PhoneWidth;
  f.code = code;
  switch (code) {
    case 'N': f.width = 25; f.heading = "BBS Name"; f.searchBit = 0; break;
    case 'S': f.width = 20; f.heading = "BBS SysOp"; f.searchBit = 4; break;
    case 'P': f.width = phone; f.heading = "Phone Number"; f.searchBit = 1; break;
    case 'L': f.width = 32 - phone; f.heading = "Location"; f.searchBit = 2; break;
    case 'O': f.width = 12; f.heading = "Software"; f.searchBit = 3; break;
    case 'H': f.width = 12; f.heading = "Hours Open"; break;
    case 'E': f.width = 12; f.heading = session::TheConfig().ExtraFieldLabel.str(); break;
    case 'M': f.width = 4; f.heading = "Min."; break;
    case 'B': f.width = 4; f.heading = "Baud"; break;
    case 'C': f.width = 9; f.heading = "Created"; break;
    case 'V': f.width = 9; f.heading = "Verified"; break;
    case 'Y': f.width = 3; f.heading = "Pay"; break;
    default: return false;
  }
  f.heading = PadRight(f.heading, f.width);
  return true;
}

std::string FieldText(const TemplateField& f, const store::BbsRecord& e) {
  std::string text;
  switch (f.code) {
    case 'N': text = e.Name.str(); break;
    case 'S': text = e.SysOp.str(); break;
    case 'P': text = e.Phone.str(); break;
    case 'L': text = e.Location.str(); break;
    case 'O': text = e.Software.str(); break;
    case 'H': text = e.Hours.str(); break;
    case 'E': text = e.Extra.str(); break;
    case 'M': text = store::BaudName(e.MinBaud); break;
    case 'B': text = store::BaudName(e.MaxBaud); break;
    case 'C': text = store::DayText(e.Created); break;
    case 'V': text = store::DayText(e.Verified); break;
    case 'Y': text = PayText(e); break;
    default: break;
  }
  return PadRight(text, f.width);
}

int TemplateWidth() {
  int width = 0;
  for (const TemplateItem& item : ParseTemplate()) width += ItemWidth(item);
  return width;
}

void EndTemplateRow() {
  if (TemplateWidth() < kTemplateColumns) term::ClearEol();
}

void SendHeadings() {
  std::string row = " No.   ";
  for (const TemplateItem& item : ParseTemplate()) {
    if (item.kind == ItemKind::Field) row += item.field.heading;
    if (item.kind == ItemKind::Space) row += ' ';
  }
  term::SendTinted(row);
}

// Each underline is a shimmer of its own, starting again from the shimmer
// colour, as the number column's is.
void SendUnderlines() {
  term::SendShimmer(RepeatChar(kLine, 5) + "  ");
  for (const TemplateItem& item : ParseTemplate()) {
    if (item.kind == ItemKind::Field) term::SendShimmer(RepeatChar(kLine, item.field.width));
    if (item.kind == ItemKind::Space) term::SendText(" ");
  }
}

void SendTemplateLine(const store::BbsRecord& entry) {
  const std::uint8_t searchFields = store::TheStore().SearchFields;
  int colour = 0;
  for (const TemplateItem& item : ParseTemplate()) {
    switch (item.kind) {
      case ItemKind::Colour:
        colour = item.colour;
        break;
      case ItemKind::Space:
        term::SendText(" ");
        break;
      case ItemKind::Field: {
        if (colour != 0) term::SetFore(colour);
        const int bit = item.field.searchBit;
        const bool eligible = bit >= 0 && ((searchFields >> bit) & 1) != 0;
        PrintField(FieldText(item.field, entry), eligible, colour);
        break;
      }
    }
  }
}

void PrintField(const std::string& text, bool eligible, int colour) {
  auto plain = [colour](const std::string& part) {
    if (part.empty()) return;
    if (colour == 0) {
      term::SendTinted(part);
    } else {
      term::SetFore(colour);
      term::SendText(part);
    }
  };
  const store::StoreState& st = store::TheStore();
  std::size_t at = std::string::npos;
  if (eligible && store::TheList().SearchMode && st.DaysBack == 0 && !st.SearchText.empty()) {
    at = store::SearchUpper(text).find(st.SearchText);
  }
  if (at == std::string::npos) {
    plain(text);
    return;
  }
  plain(text.substr(0, at));
  term::SetFore(session::TheConfig().ColourMatch);
  term::SendText(st.SearchText);
  plain(text.substr(at + st.SearchText.size()));
}

}  // namespace browser
