// What the line field and the phone field share: the keys that type a
// character, the keys that erase the one before the cursor, and the two
// looks of a field (open for typing, at rest).
#pragma once

#include <string>

namespace browser {

// Codes 32..126 and 128..254: every key that stands for a character.
bool TypesCharacter(unsigned char key);
// Backspace, and Delete where nothing stands under the cursor (at the end
// of the text): many callers' terminals send DEL for their Backspace key.
bool ErasesBefore(unsigned char key, bool characterUnderCursor);

// The colours of a field open for typing: bright white on ColourFieldBack.
void FieldColours();
// The field at rest from (col, row): the text tinted on black, then the
// rest of `width` filled with dim dots (or blanks).
void ShowAtRest(const std::string& text, int col, int row, int width, bool dots);

}  // namespace browser
