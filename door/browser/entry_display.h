// One entry in full over rows 4..18: every value in a bracketed, dotted
// box (left boxes close at column 47, right boxes at 79), the message
// networks and the five comment lines. The viewer shows it, and the entry
// editor edits each value in its box.
#pragma once

#include <string>

#include "door/records/bbs_record.h"

namespace browser {

// True when the caller may only look at the entry: somebody else added it
// and the caller has no sysop rights.
bool IsRestricted(const store::BbsRecord& entry);
// Whether the sysop named an extra field (it changes the right column).
bool HasExtraField();

// Rows 3..22 cleared, then the entry at list position i with the list's
// current comment block.
void ShowEntry(int i);
// The same with the rule on row 20, as the editor's background.
void ShowEntryForEdit(int i);

// A value's box from the current cursor position: "[", a dot, the value
// tinted, dots up to closeCol and "]" there. valueCol is where the value
// starts (two columns right of the "[").
void SendValueBox(const std::string& value, int valueCol, int closeCol);
// "Yes" or "No!" for the Pay flag.
std::string PayText(std::uint8_t pay);

}  // namespace browser
