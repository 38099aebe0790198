// The masked phone-number field. In the mask "#" stands for one digit and
// "x" for any printable character; every other mask character is a
// literal that the field inserts by itself, e.g. "(###) ###-####".
#pragma once

#include <string>

namespace browser {

// Edits text against the mask at (col, row). Returns 13 or 24 when a
// complete number was accepted with Enter or Down, 5 for Up (whatever was
// typed), 27 when the caller left with Escape or entered nothing (text is
// then empty), 3 for a redraw request (the field is left as it stands).
unsigned char EditPhone(std::string& text, const std::string& mask, int col, int row);

}  // namespace browser
