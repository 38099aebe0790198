#include "platform/key_decoder.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace platform {

namespace {

void Extended(KeyDecoder& d, int scan) {
  d.keys.push_back(0);
  d.keys.push_back(static_cast<unsigned char>(scan));
}

// Scan code for the final byte of "ESC [ ... x" or "ESC O x", 0 if unknown.
int LetterKey(char final) {
  switch (final) {
    case 'A': return 72;
    case 'B': return 80;
    case 'C': return 77;
    case 'D': return 75;
    case 'H': return 71;
    case 'F': return 79;
    case 'P': return 59;
    case 'Q': return 60;
    case 'R': return 61;
    case 'S': return 62;
    case 'Z': return 15;  // Shift-Tab
    default: return 0;
  }
}

// Scan code for "ESC [ n ~".
int TildeKey(int n) {
  switch (n) {
    case 1: case 7: return 71;
    case 2: return 82;
    case 3: return 83;
    case 4: case 8: return 79;
    case 5: return 73;
    case 6: return 81;
    case 11: return 59;
    case 12: return 60;
    case 13: return 61;
    case 14: return 62;
    case 15: return 63;
    case 17: return 64;
    case 18: return 65;
    case 19: return 66;
    case 20: return 67;
    case 21: return 68;
    default: return 0;
  }
}

bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// Finishes a CSI sequence ("ESC [" + body) into a key, or drops it.
void FinishCsi(KeyDecoder& d, const std::string& body) {
  char final = body.back();
  if (body.size() == 2 && body[0] == '[' && final >= 'A' && final <= 'E') {
    Extended(d, 59 + (final - 'A'));  // Linux console F1-F5: ESC [ [ A..E
    return;
  }
  int scan = 0;
  if (final == '~') {
    scan = TildeKey(std::atoi(body.c_str()));
  } else {
    scan = LetterKey(final);
  }
  if (scan) Extended(d, scan);
}

int Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

int AltScanCode(unsigned char c) {
  static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int starts[] = {16, 30, 44};
  unsigned char lower = static_cast<unsigned char>(std::tolower(c));
  for (int r = 0; r < 3; ++r)
    if (const char* p = std::strchr(rows[r], lower); p && lower)
      return starts[r] + static_cast<int>(p - rows[r]);
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

void DecoderFeed(KeyDecoder& d, unsigned char byte) {
  std::string& p = d.pending;
  if (p.empty()) {
    if (byte == 27 || byte >= 0xC0) {
      p += static_cast<char>(byte);
    } else if (byte == 127) {
      d.keys.push_back(8);  // the Backspace key of a Linux terminal
    } else {
      d.keys.push_back(byte);
    }
    return;
  }

  if (static_cast<unsigned char>(p[0]) != 27) {  // a UTF-8 character
    if ((byte & 0xC0) != 0x80) {
      std::string bad = p;
      p.clear();
      for (char c : bad) d.keys.push_back(static_cast<unsigned char>(c));
      DecoderFeed(d, byte);
      return;
    }
    p += static_cast<char>(byte);
    if (static_cast<int>(p.size()) == Utf8Length(static_cast<unsigned char>(p[0]))) {
      std::string cp = Utf8ToCp437(p);
      p.clear();
      for (char c : cp) d.keys.push_back(static_cast<unsigned char>(c));
    }
    return;
  }

  if (p.size() == 1) {  // byte right after ESC
    if (byte == '[' || byte == 'O') {
      p += static_cast<char>(byte);
      return;
    }
    p.clear();
    if (byte == 27) {  // ESC ESC: the first one was the Escape key
      d.keys.push_back(27);
      p += static_cast<char>(27);
      return;
    }
    if (int scan = AltScanCode(byte)) {
      Extended(d, scan);
      return;
    }
    d.keys.push_back(27);
    DecoderFeed(d, byte);
    return;
  }

  p += static_cast<char>(byte);
  if (p[1] == 'O') {  // SS3: one final byte
    int scan = LetterKey(static_cast<char>(byte));
    p.clear();
    if (scan) Extended(d, scan);
    return;
  }
  // CSI: parameters until a final byte; "ESC [ [" takes one more letter.
  std::string body = p.substr(2);
  if (body == "[") return;
  if (body.size() == 2 && body[0] == '[') {
    p.clear();
    FinishCsi(d, body);
    return;
  }
  if (IsFinal(byte) && byte != '[') {
    p.clear();
    FinishCsi(d, body);
    return;
  }
  if (p.size() > 16) p.clear();  // runaway sequence: drop it
}

void DecoderFeedText(KeyDecoder& d, const std::string& bytes) {
  for (char c : bytes) DecoderFeed(d, static_cast<unsigned char>(c));
}

void DecoderTimeout(KeyDecoder& d) {
  std::string p = d.pending;
  d.pending.clear();
  if (p.empty()) return;
  if (static_cast<unsigned char>(p[0]) != 27) {
    for (char c : p) d.keys.push_back(static_cast<unsigned char>(c));
    return;
  }
  d.keys.push_back(27);
  for (std::size_t i = 1; i < p.size(); ++i) d.keys.push_back(static_cast<unsigned char>(p[i]));
}

bool DecoderHasPending(const KeyDecoder& d) { return !d.pending.empty(); }

}  // namespace platform
