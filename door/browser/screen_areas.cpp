#include "door/browser/screen_areas.h"

#include <string>

#include "door/term/output.h"

namespace browser {

void ClearContent() {
  term::SendColourReset();
  term::SendText("\x1b[3;1H");
  std::string rows;
  for (int i = 0; i < 20; ++i) rows += "\x1b[K\r\n";
  term::SendText(rows);
}

void ClearRow21() {
  term::SendText("\x1b[21;1H");
  term::SendColourReset();
  term::SendText("\x1b[K");
}

void StartRow22Prompt() {
  term::SendColourReset();
  term::SendText("\x1b[22;1H\x1b[K ");
}

}  // namespace browser
