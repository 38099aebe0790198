#include "door/store/store_screen.h"

#include "door/term/output.h"

namespace store {

void StoreClearScreen() { term::ClearScreen(); }

void StoreMessage(const std::string& text) { term::SendTinted(text); }

// The header's title line less its leading blank, so it covers the
// search-mode line that stood at row 1.
void StoreTitleLine() {
  term::GotoXY(2, 1);
  term::SendTinted(term::kTitleText);
}

}  // namespace store
