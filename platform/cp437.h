// Code page 437 <-> Unicode. Everything inside the door is CP437 bytes; only
// the local presenter and the tools' console writers translate, through
// this one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The glyph a PC text screen shows for the byte (0x00-0x1F show their
// graphic symbols, 0x00 and 0xFF show as blanks).
char32_t Cp437ToUnicode(unsigned char c);

// The CP437 byte of a code point, or `fallback` when CP437 has none.
unsigned char UnicodeToCp437(char32_t u, unsigned char fallback = '?');

void AppendUtf8(std::string& out, char32_t u);

// Text for a terminal: printable glyphs for every byte except CR, LF, tab,
// backspace, bell and ESC, which keep their control meaning.
std::string Cp437ToUtf8(std::string_view bytes);

// Every byte shown as its glyph (for cells of a screen image).
std::string Cp437GlyphsToUtf8(std::string_view bytes);

// Decodes UTF-8 into CP437 bytes; malformed input maps byte for byte.
std::string Utf8ToCp437(std::string_view utf8);
// The same, but nothing is guessed: false at the first character with no
// CP437 form (`bad` is its code point) or the first byte that is not
// UTF-8 (`bad` is the byte, `badByte` true).
bool Utf8ToCp437Exact(std::string_view utf8, std::string& out, char32_t& bad, bool& badByte);

}  // namespace platform
