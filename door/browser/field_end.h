// How a widget ended: the one answer of the line field, the phone field
// and the Yes/No selector, so a screen tells the endings apart by name
// rather than by key bytes or empty strings.
#pragma once

#include <string>

namespace browser {

enum class FieldEnd {
  kEnter,   // accepted (also a line field ended by a word wrap)
  kDown,    // accepted, moving on
  kUp,      // back to the field before
  kEscape,  // abandoned
  kRedraw,  // the screen was disturbed: redraw it and ask again
  kYes,     // the Yes/No selector's two answers
  kNo,
};

struct FieldResult {
  FieldEnd end = FieldEnd::kEnter;
  // After a word wrap: the unfinished word, to be continued on the next
  // line (empty when the typed character was itself a break). Empty after
  // every other ending.
  std::string carry;
};

}  // namespace browser
