// The masked phone-number field. In the mask "#" stands for one digit and
// "x" for any printable character; every other mask character is a
// literal that the field inserts by itself, e.g. "(###) ###-####".
#pragma once

#include <string>

#include "door/browser/field_end.h"

namespace browser {

// Edits text against the mask at (col, row). Ends with Enter or Down when
// a complete number was accepted, Up (whatever was typed), Escape when the
// caller left with Escape or entered nothing (text is then empty), Redraw
// for a redraw request (the field is left as it stands).
FieldEnd EditPhone(std::string& text, const std::string& mask, int col, int row);

}  // namespace browser
