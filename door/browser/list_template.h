// The list template of the configuration (ListTemplate) says which fields
// a list line shows, in which order and colours:
//   "@c"  sets the colour of the following fields: c's place in
//         "123456789ABCDEF" (1..15); any other c switches it off (fields
//         are then tinted by character class);
//   "%c"  writes a field at its fixed width (codes N S P L O H E M B C V Y);
//   any other character writes one space.
// The same template gives the column headings and their underlines.
#pragma once

#include <string>

#include "door/records/bbs_record.h"

namespace browser {

struct TemplateField {
  char code = 0;
  int width = 0;
  std::string heading;   // padded or cut to width
  int searchBit = -1;    // bit of SearchFields that highlights it; -1 = never
};

// The field of a code letter (upper-cased); false for an unknown code.
bool FieldForCode(char code, TemplateField& field);
// The entry's text for the field, cut or padded to its width.
std::string FieldText(const TemplateField& field, const store::BbsRecord& entry);

// The template starts at column 8, after the number column and the
// advertisement mark, and is cut at column 80.
constexpr int kTemplateColumns = 80 - 7;
// The columns the (cut) template takes.
int TemplateWidth();
// Ends a row that the template began: the rest of it is cleared, unless
// the template filled it to column 80 (clearing there would take the last
// character on a terminal that holds the cursor at the margin, and the
// next row on one that wraps at once).
void EndTemplateRow();

// Row 3 from the cursor on: " No.   " then the headings.
void SendHeadings();
// Row 4 from the cursor on: the shimmering underlines.
void SendUnderlines();
// The template part of a list line for the entry, from the cursor on.
void SendTemplateLine(const store::BbsRecord& entry);

// Writes one field's text: tinted, or in the template colour when one is
// set (colour 0 = none), with the search string highlighted in
// ColourMatch when the field is eligible and a text search is shown.
void PrintField(const std::string& text, bool eligible, int colour);

}  // namespace browser
