// The values of a board as text outside the door: CP437 fields as UTF-8
// (the mapping the door's /U mode uses), day numbers as ISO dates, baud
// indexes as their names, advertisement bytes as base64. Every reader
// checks a value completely and says why it is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace listtool {

std::string FieldUtf8(const std::string& cp437);

// The CP437 form of a UTF-8 field of `capacity` characters; "" when it
// fits, otherwise why not (too long, a character without a CP437 form, a
// control character, bytes that are not UTF-8).
std::string FieldFromUtf8(const std::string& utf8, std::size_t capacity, std::string& cp437);

// Text for the sysop's terminal: a control character (ESC, a line end...)
// from a file shows in caret form (^[, ^J) instead of acting on the terminal.
std::string Printable(const std::string& utf8);

// "1996-03-12"; "" for day 0 (never set).
std::string IsoDay(std::int32_t day);
// A YYYY-MM-DD date between the years 1900 and 2999; false otherwise.
bool ParseIsoDay(const std::string& text, std::int32_t& day);

// The index 1..11 of a baud name ("2400" .. "38.4"); 0 for any other text.
int BaudIndex(const std::string& name);

std::string Base64Encode(const std::string& bytes);
// False for anything but canonical base64 (padding included).
bool Base64Decode(const std::string& text, std::string& bytes);

// Eight hexadecimal digits (either case) as a number.
bool ParseHexId(const std::string& text, std::uint32_t& value);

// Text upper-cased as the entry editor compares names for duplicates: a..z
// and nothing else.
std::string UpperAZ(const std::string& text);
bool SameName(const std::string& a, const std::string& b);

}  // namespace listtool
