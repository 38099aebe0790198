// The Yes/No selector: two bracketed lightbar items on one row, drawn in
// the style of every lightbar of the door.
#pragma once

#include "door/browser/field_end.h"

namespace browser {

// Draws the two items ("Yes" at yesCol, "No" at noCol, each five columns
// inside brackets) with Yes or No chosen first, and lets the caller choose
// with the arrows, "Y", "N", Escape, Enter or space. The question text is
// the caller's to place. Ends with Yes or No, or with Redraw at once when
// GetKey delivers 3.
FieldEnd AskYesNo(bool yes, int yesCol, int noCol, int row);

}  // namespace browser
