// The line-input field: the caller edits a text in place, in insert mode,
// on a shaded field, and the field ends on Enter, Down, Up (when asked),
// Escape or a redraw request. A field may wrap words onto the next line.
#pragma once

#include <string>

#include "door/browser/field_end.h"

namespace browser {

struct FieldSpec {
  int maxLen = 1;
  bool wrap = false;    // typing at the last position wraps the word over
  int col = 1;          // screen position of the field's first character
  int row = 1;
  bool proper = false;  // the finished text is put into proper case
  bool dots = false;    // the resting field is filled with dots, else spaces
  bool digits = false;  // only digits are accepted
  bool upEnds = false;  // Up ends the field
  bool path = false;    // a path: "/" may stand first
};

// Edits text (shown cut to maxLen) and tells what ended the field: Enter,
// Down, Up (only when upEnds), Escape, or Redraw (the field is then left
// as it stands, without its resting look). A word wrap ends it as Enter
// with the unfinished word in carry. A text the caller did not change
// comes back exactly as it went in, however long.
FieldResult EditField(std::string& text, const FieldSpec& field);

}  // namespace browser
