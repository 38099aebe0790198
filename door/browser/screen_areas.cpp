#include "door/browser/screen_areas.h"

#include <string>

#include "door/term/output.h"

namespace browser {

void SendColourReset() {
  term::SendText("\x1b[0m");
  // With the local screen off nothing interprets the sequence, so the
  // belief is set here; otherwise the next colour change could be skipped.
  term::OutputState& out = term::TheOutput();
  out.CurrentFore = 7;
  out.CurrentBack = 0;
}

void ClearContent() {
  SendColourReset();
  term::SendText("\x1b[3;1H");
  std::string rows;
  for (int i = 0; i < 20; ++i) rows += "\x1b[K\r\n";
  term::SendText(rows);
}

void ClearRow21() {
  term::SendText("\x1b[21;1H");
  SendColourReset();
  term::SendText("\x1b[K");
}

void StartRow22Prompt() {
  SendColourReset();
  term::SendText("\x1b[22;1H\x1b[K ");
}

}  // namespace browser
