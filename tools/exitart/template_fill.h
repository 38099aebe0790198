// The template language: "%" starts a placeholder that goes on while the
// characters belong to the placeholder set (".", digits and the field
// letters B C E H L M N O P S V Y in either case). The letter before the
// first digit 1-9 names the field, that digit the entry, and an optional
// tail ".w" or ".w.s" gives the width and the start position. Without a
// tail the text takes the placeholder's own length. Everything else is
// copied byte for byte, escape sequences included.
#pragma once

#include <string>

#include "tools/exitart/entry_pick.h"

namespace exitart {

bool IsPlaceholderChar(unsigned char c);

// The text of field `code` (upper or lower case) of a record; false for an
// unknown code.
bool FieldText(const store::BbsRecord& record, char code, std::string& text);

// The output of one finished placeholder ("%" included, ending character
// excluded) whose last character is a digit.
std::string ExpandPlaceholder(const std::string& placeholder, const Entries& entries);

// One pass over a template, fed in pieces. What is ready for the output
// file collects in `out`; the caller writes it out and clears it.
struct TemplateFiller {
  bool inPlaceholder = false;
  std::string placeholder;
  std::string pending;  // literal text not yet written
  std::string out;
};

void FillByte(TemplateFiller& filler, unsigned char c, const Entries& entries);
// The end of the template: the pending text is written; an unfinished
// placeholder is dropped.
void FillFinish(TemplateFiller& filler);

// A whole template at once.
std::string FillTemplate(const std::string& text, const Entries& entries);

}  // namespace exitart
