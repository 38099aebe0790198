#include "door/browser/field_typing.h"

#include "door/browser/text_helpers.h"
#include "door/context/config.h"
#include "door/term/input.h"
#include "door/term/output.h"

namespace browser {

bool TypesCharacter(unsigned char key) {
  return (key >= 32 && key <= 126) || (key >= 128 && key <= 254);
}

bool ErasesBefore(unsigned char key, bool characterUnderCursor) {
  return key == term::kKeyBackspace || (key == term::kKeyDelete && !characterUnderCursor);
}

void FieldColours() { term::SetColour(15, session::TheConfig().ColourFieldBack); }

void ShowAtRest(const std::string& text, int col, int row, int width, bool dots) {
  term::GotoXY(col, row);
  term::SetBack(0);
  term::SendTinted(text);
  term::SetFore(session::TheConfig().ColourDim);
  term::SendText(RepeatChar(dots ? '\xFA' : ' ', width - static_cast<int>(text.size())));
}

}  // namespace browser
