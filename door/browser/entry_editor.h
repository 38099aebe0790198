// The entry editor: one form over the entry display, used to add a board
// and to edit one. Each value is edited in its box; rows 21 and 22 carry
// the questions, warnings and the baud selectors. Enter or Down moves on,
// Up goes back, Escape or an empty required field asks "Abort?". Names
// (in any letter case) and phone numbers must be unique in the list.
#pragma once

namespace browser {

// Edits the entry at list position i in memory. True when the caller
// chose to save (the record and the list's comment block then hold the new
// values; the caller saves them); false when aborted or not saved, with the
// record and the comment block as they were.
bool EditEntry(int i);

// Rows 21 and 22 cleared: "ESC[0m", "ESC[21;1H", "ESC[K", CR LF, "ESC[K".
void ClearPrompts();

}  // namespace browser
