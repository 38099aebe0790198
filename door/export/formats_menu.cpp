#include "door/export/formats_menu.h"

#include "door/browser/lightbar.h"
#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/context/config.h"
#include "door/export/export_state.h"
#include "door/export/protocol_menu.h"
#include "door/term/input.h"
#include "door/term/output.h"

namespace exporting {

namespace {

constexpr int kLeft = 24, kTop = 7;
constexpr int kCreate = 6, kNewProtocol = 7, kAbort = 8;
const char* const kLabels[8] = {"Plain Text",     "Terminate 4.00", "Telix 3.22",   "Telemate v4.20",
                                "Lync 3.0",       "Create Lists",   "New Protocol", "Abort Download"};

bool NewProtocolOffered() { return session::TheProtocols().Count >= 2; }

std::string Dots(int row) {
  return std::string((18 - std::string(kLabels[row - 1]).size()) / 2, '\xFA');
}

void Shimmer(int col, int row, const std::string& s) {
  term::GotoXY(col, row);
  term::SendShimmer(s);
}

void Mark(int row) {
  const bool set = TestBit(ListFormats(), row - 1);
  term::SetColour(set ? 10 : 12, 0);
  term::SendText(set ? "\xFB     " : "X     ");
}

// Dots, label and dots, where the cursor is: column 31 of the row.
void RowBody(int row, bool highlighted) {
  const session::DoorConfig& c = session::TheConfig();
  term::SetColour(c.ColourBarText, highlighted ? c.ColourHighlightBack : 0);
  term::SendText(Dots(row));
  if (highlighted) {
    term::SetFore(c.ColourHighlight);
    term::SendText(kLabels[row - 1]);
  } else if (row == kNewProtocol && !NewProtocolOffered()) {
    term::SetFore(c.ColourDim);
    term::SendText(kLabels[row - 1]);
  } else {
    term::SendTinted(kLabels[row - 1]);
  }
  term::SetFore(c.ColourBarText);
  term::SendText(Dots(row));
  term::SetBack(0);
}

void RowText(int row, bool highlighted) {
  term::GotoXY(31, kTop + 2 + row);
  RowBody(row, highlighted);
}

}  // namespace

std::string FormatLabel(int bit) { return kLabels[bit]; }

std::string FormatFile(int bit) {
  const std::string list = session::TheConfig().ListFileName.str();
  switch (bit) {
    case 0: return list + ".ASC";
    case 1: return list + ".FON";
    case 2: return "TELIX.FON";
    case 3: return "TELEMPHN.FON";
    default: return "LYNC.PHN";
  }
}

void DrawFormatsBox() {
  const session::DoorConfig& c = session::TheConfig();
  term::SetBack(0);
  Shimmer(kLeft, kTop, "\xDA" + std::string(32, '\xC4') + "\xBF");
  Shimmer(kLeft, kTop + 1, "\xB3");
  term::SendText(" ");
  term::SendTinted("Download List In What Formats?");
  term::SendText(" ");
  term::SendShimmer("\xB3");
  Shimmer(kLeft, kTop + 2, "\xB3" + std::string(32, ' ') + "\xB3");
  for (int row = 1; row <= kAbort; ++row) {
    Shimmer(kLeft, kTop + 2 + row, "\xB3");
    term::SetFore(c.ColourBracket);
    term::SendText("     [");
    RowBody(row, false);
    term::SetFore(c.ColourBracket);
    term::SendText("] ");
    if (row <= kFormatCount) {
      Mark(row);
    } else {
      term::SendText("      ");
    }
    term::SendShimmer("\xB3");
  }
  Shimmer(kLeft, kTop + 11, "\xB3" + std::string(32, ' ') + "\xB3");
  Shimmer(kLeft, kTop + 12, "\xC0" + std::string(32, '\xC4') + "\xD9");
}

bool ChooseFormats() {
  const session::DoorConfig& c = session::TheConfig();
  int row = 1;
  DrawFormatsBox();
  RowText(row, true);
  // The highlight passes over "New Protocol" when it is not offered.
  const browser::Lightbar bar{kAbort, RowText,
                              [](int r) { return r != kNewProtocol || NewProtocolOffered(); }};
  for (;;) {
    const unsigned char key = term::GetKey();
    if (browser::MoveLightbar(bar, key, row)) continue;
    switch (key) {
      case term::kKeyRedraw:
        browser::DrawListScreen();
        browser::DrawMenuBar();
        DrawFormatsBox();
        RowText(row, true);
        break;
      case term::kKeyEnter:
      case ' ':
        if (row <= kFormatCount) {
          std::uint8_t& formats = ListFormats();
          if (TestBit(formats, row - 1)) {
            ClearBit(formats, row - 1);
          } else {
            SetBit(formats, row - 1);
          }
          const bool set = TestBit(formats, row - 1);
          term::GotoXY(51, kTop + 2 + row);
          term::SetColour(set ? 10 : 12, 0);
          term::SendText(set ? "\xFB" : "X");
          term::CursorLeft(3);
        } else if (row == kNewProtocol) {
          ChooseProtocol(true);
          DrawFormatsBox();
          RowText(row, true);
        } else if (row == kAbort) {
          return false;
        } else if (row == kCreate && ListFormats() == 0) {
          term::GotoXY(31, 15);
          term::SetColour(c.ColourHighlight, c.ColourHighlightBack);
          term::SendText("Nothing to create!");
          term::GetKey();
          return false;
        } else {
          return true;
        }
        break;
      case term::kKeyEscape: return false;
      default: break;
    }
  }
}

}  // namespace exporting
