// The console colour writer of the companion programs: each character of a
// text is shown in the colour of its class (lower-case letters white,
// upper-case light grey, digits light cyan, CP437 Greek letters cyan, other
// punctuation and graphics light blue, control characters red, the blank
// in whatever colour is current), and "|" ends the line. Afterwards the
// colour is light green. Output goes through platform/plain_terminal.h.
#pragma once

#include <string_view>

namespace exitart {

constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;

struct ColourWriter {
  int colour = 7;  // the current text colour
};

ColourWriter& TheColourWriter();
void ColourWriterReset();

// The colour of a character's class; -1 for the blank (keeps the colour).
int TintColour(unsigned char c);

void WriteTinted(std::string_view text);
// The whole text in one colour, which stays current ("|" is a character here).
void WriteColoured(int colour, std::string_view text);
void WriteLineBreak();

}  // namespace exitart
