// Terminal input bytes -> DOS key codes. An ordinary key is one byte; an
// extended key is 0 followed by its PC scan code (F1 = 59 .. F10 = 68,
// Up = 72, Down = 80, Left = 75, Right = 77, Home = 71, End = 79,
// PgUp = 73, PgDn = 81, Ins = 82, Del = 83, Alt-letters 16..50,
// Alt-digits 120..129, Alt-= 131). ESC alone becomes 27 once the decoder
// is told that no more bytes followed it in time.
#pragma once

#include <deque>
#include <string>

namespace platform {

struct KeyDecoder {
  bool operator==(const KeyDecoder&) const = default;
  std::string pending;            // an escape sequence or UTF-8 character being collected
  std::deque<unsigned char> keys;  // decoded DOS key bytes, oldest first
};

void DecoderFeed(KeyDecoder& decoder, unsigned char byte);
void DecoderFeedText(KeyDecoder& decoder, const std::string& bytes);
// No byte followed within the escape wait: what is pending is taken as
// typed (a lone ESC is the Escape key).
void DecoderTimeout(KeyDecoder& decoder);
bool DecoderHasPending(const KeyDecoder& decoder);

// PC scan code of the Alt combination of a letter or digit, 0 if none.
int AltScanCode(unsigned char c);

}  // namespace platform
