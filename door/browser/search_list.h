// The Search command: narrows the list to the boards whose chosen fields
// hold a text, or to the boards entered within so many days. The ordinary
// list screen then shows the matches, with the search-mode line on row 1.
#pragma once

namespace browser {

// The whole dialogue, the log lines and the report of the result; the
// caller redraws its menu bar and marker afterwards.
void SearchList();

// "String" or "Date" on row 22: 0 text, 1 date, 2 Escape.
int AskStringOrDate();
// Reads the search text (kept upper case); true when the list screen was
// redrawn meanwhile. An empty text or Escape leaves it empty.
bool EnterSearchText();
// Reads the days of a date search; an empty entry means the days since
// the caller's previous visit, Escape after typing gives 0.
void EnterDaysBack();

}  // namespace browser
