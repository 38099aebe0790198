// The line editor of the local console.
#pragma once

#include <string>

namespace exitcfg {

// Edits `text` at the cursor in a field of `width` columns. `allowed` lists
// the characters that may be typed (a character not in it counts when its
// upper-case form is); the one-character string "\0" allows every
// character. Returns 13 after Enter, 27 after Esc (the text as it was
// before). Either way the field is redrawn in the colour that was current,
// on black, blanked to its full width, and the cursor is hidden.
int EditLine(std::string& text, int width, const std::string& allowed);

}  // namespace exitcfg
