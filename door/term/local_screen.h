// The small ANSI interpreter between the door's output and the local
// console: it writes ordinary bytes, carries out the cursor, erase and
// colour sequences that the door and its ANSI files use, and reports the
// colour a colour sequence leaves in force so that the door's belief about
// the caller's colours follows raw sequences inside text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace term {

struct InterpreterState {
  bool operator==(const InterpreterState&) const = default;
  bool InEscape = false;
  bool EscJustSeen = false;
  std::string EscText;  // after ESC: "[", parameters, final byte
  bool Bold = false;
  bool Blink = false;
  int LastColourIndex = 7;
  std::uint8_t InterpFore = 7;  // PC colour, 128 added for blinking
  std::uint8_t InterpBack = 0;
  int SavedX = 0, SavedY = 0;  // a restore before any save is ignored
};

InterpreterState& TheInterpreter();
void ResetInterpreter();

// One byte, with the character path's final bytes (used by SendChar).
void InterpretChar(unsigned char c, std::uint8_t& fore, std::uint8_t& back);
// A string, byte by byte, with the text path's final bytes (no "n").
void InterpretText(std::string_view s, std::uint8_t& fore, std::uint8_t& back);

void HideCursor();
void NormalCursor();

}  // namespace term
