#include "door/export/protocol_menu.h"

#include <cctype>
#include <string>

#include "door/browser/lightbar.h"
#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/context/config.h"
#include "door/export/export_state.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "platform/console.h"

namespace exporting {

namespace {

constexpr int kLeft = 26, kTop = 6;
const std::string kDot = "\xFA";

void BoxRow(int row, const std::string& inside) {
  term::GotoXY(kLeft, row);
  term::SendShimmer("\xB3");
  term::SendTinted(inside);
  term::SendShimmer("\xB3");
}

void DotsToColumn48() {
  term::SetFore(session::TheConfig().ColourBarText);
  while (platform::ConsoleWhereX() <= 48) term::SendText(kDot);
}

// The entry's text, where the cursor is (column 32 of its row):
// highlighted or plain.
void EntryBody(int k, bool highlighted) {
  const session::DoorConfig& c = session::TheConfig();
  const session::ProtocolRecord& p = *session::Protocol(k);
  term::SetColour(c.ColourBarText, highlighted ? c.ColourHighlightBack : 0);
  term::SendText(kDot);
  term::SetFore(highlighted ? c.ColourHighlight : c.ColourUpper);
  term::SendText(std::string(1, static_cast<char>(p.HotKey)));
  term::SetFore(c.ColourBarText);
  term::SendText(kDot);
  if (highlighted) {
    term::SetFore(c.ColourHighlight);
    term::SendText(p.Title.str());
  } else {
    term::SendTinted(p.Title.str());
  }
  DotsToColumn48();
  term::SetBack(0);
}

void EntryText(int k, bool highlighted) {
  term::GotoXY(32, kTop + 3 + k);
  EntryBody(k, highlighted);
}

void DrawBox() {
  const session::DoorConfig& c = session::TheConfig();
  const int n = session::TheProtocols().Count;
  term::SetBack(0);
  term::GotoXY(kLeft, kTop);
  term::SendShimmer("\xDA" + std::string(27, '\xC4') + "\xBF");
  BoxRow(kTop + 1, "    What Protocol Would    ");
  BoxRow(kTop + 2, "     You Like To Use?      ");
  BoxRow(kTop + 3, std::string(27, ' '));
  for (int k = 1; k <= n; ++k) {
    term::GotoXY(kLeft, kTop + 3 + k);
    term::SendShimmer("\xB3");
    term::SetFore(c.ColourBracket);
    term::SendText("    [");
    EntryBody(k, false);
    term::SetFore(c.ColourBracket);
    term::SendText("]    ");
    term::SendShimmer("\xB3");
  }
  BoxRow(kTop + 4 + n, std::string(27, ' '));
  term::GotoXY(kLeft, kTop + 5 + n);
  term::SendShimmer("\xC0" + std::string(27, '\xC4') + "\xD9");
}

int IndexOfKey(char key) {
  for (int k = 1; k <= session::TheProtocols().Count; ++k) {
    if (std::toupper(session::Protocol(k)->HotKey) == std::toupper(static_cast<unsigned char>(key)))
      return k;
  }
  return 0;
}

}  // namespace

int ChosenProtocolIndex() {
  const char chosen = TheExport().ChosenProtocol;
  return chosen == 0 ? 0 : IndexOfKey(chosen);
}

void ChooseProtocol(bool force) {
  ExportState& state = TheExport();
  const int n = session::TheProtocols().Count;
  if (n <= 1) {
    state.ChosenProtocol = n == 1 ? static_cast<char>(session::Protocol(1)->HotKey) : 0;
    return;
  }
  const int found = ChosenProtocolIndex();
  if (found != 0 && !force) return;
  int current = found != 0 ? found : 1;
  DrawBox();
  EntryText(current, true);
  const browser::Lightbar bar{n, EntryText, {}};
  for (;;) {
    const unsigned char key = static_cast<unsigned char>(std::toupper(term::GetKey()));
    const int picked = IndexOfKey(static_cast<char>(key));
    if (picked != 0) {
      state.ChosenProtocol = static_cast<char>(session::Protocol(picked)->HotKey);
      return;
    }
    if (browser::MoveLightbar(bar, key, current)) continue;
    switch (key) {
      case term::kKeyRedraw:
        browser::DrawListScreen();
        browser::DrawMenuBar();
        DrawBox();
        EntryText(current, true);
        break;
      case term::kKeyEnter:
      case ' ': state.ChosenProtocol = static_cast<char>(session::Protocol(current)->HotKey); return;
      case term::kKeyEscape: return;
      default: break;
    }
  }
}

}  // namespace exporting
