// The commands of the main list screen that ask something on row 22: the
// exit question, the jump by number, the sysop's delete and log viewer.
#pragma once

namespace browser {

// "Exit To BBS:  Are You Sure?": Yes ends the session normally (never
// returns); No returns.
void ConfirmExit();
// Reads an entry number, starting with the digit the caller typed, and
// views that entry; a number outside the view is refused.
void EnterNumber(char firstDigit);
// Deletes the marked entry after "Delete BBS:  Are You Sure?".
void SysopDelete();
// Shows VELDRIX.LOG and offers to delete it.
void ViewLog();

}  // namespace browser
