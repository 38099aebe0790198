#include "tools/list/field_text.h"

#include "door/records/baud_names.h"
#include "door/records/day_number.h"
#include "platform/cp437.h"

namespace listtool {

namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string CodePoint(char32_t u) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (int shift = u > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) hex += digits[(u >> shift) & 0xF];
  return "U+" + hex;
}

bool Digits(const std::string& text, std::size_t from, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string FieldUtf8(const std::string& cp437) { return platform::Cp437ToUtf8(cp437); }

std::string FieldFromUtf8(const std::string& utf8, std::size_t capacity, std::string& cp437) {
  char32_t bad = 0;
  bool badByte = false;
  if (!platform::Utf8ToCp437Exact(utf8, cp437, bad, badByte)) {
    if (badByte) return "bytes that are not UTF-8";
    std::string glyph;
    platform::AppendUtf8(glyph, bad);
    return "\"" + glyph + "\" (" + CodePoint(bad) + ") has no CP437 form";
  }
  // A control byte would reach every caller's terminal as a command (ESC
  // starts a sequence); the door's editor never stores one.
  for (unsigned char c : cp437)
    if (c < 0x20 || c == 0x7F) return "a control character (" + CodePoint(c) + ")";
  if (cp437.size() > capacity)
    return std::to_string(cp437.size()) + " characters, the field holds " + std::to_string(capacity);
  return "";
}

std::string Printable(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out += '^';
      out += static_cast<char>(u == 0x7F ? '?' : u + 0x40);
    } else {
      out += c;
    }
  }
  return out;
}

std::string IsoDay(std::int32_t day) {
  if (day == 0) return "";
  store::CalendarDay date = store::DayDate(day);
  auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
  std::string year = std::to_string(date.year);
  while (year.size() < 4) year = "0" + year;
  return year + "-" + two(date.month) + "-" + two(date.day);
}

bool ParseIsoDay(const std::string& text, std::int32_t& day) {
  int y = 0, m = 0, d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, m) || !Digits(text, 8, 2, d)) return false;
  if (y < 1900 || y > 2999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  day = store::DayNumber(y, m, d);
  store::CalendarDay back = store::DayDate(day);
  return back.year == y && back.month == m && back.day == d;  // 31 April is refused
}

int BaudIndex(const std::string& name) {
  for (int i = 1; i <= store::kBaudCount; ++i)
    if (!name.empty() && store::BaudName(i) == name) return i;
  return 0;
}

std::string Base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16 | static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                      static_cast<std::uint8_t>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kBase64[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool Base64Decode(const std::string& text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      int value = k >= 4 - pad ? 0 : Base64Value(text[i + k]);
      if (value < 0) return false;
      v = v << 6 | static_cast<std::uint32_t>(value);
    }
    bytes += static_cast<char>(v >> 16);
    if (pad < 2) bytes += static_cast<char>(v >> 8);
    if (pad < 1) bytes += static_cast<char>(v);
    // Canonical only: the bits a padded group leaves over are zero.
    if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0)) return false;
  }
  return true;
}

bool ParseHexId(const std::string& text, std::uint32_t& value) {
  if (text.size() != 8) return false;
  value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : Upper(c) >= 'A' && Upper(c) <= 'F' ? Upper(c) - 'A' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return true;
}

std::string UpperAZ(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = Upper(c);
  return upper;
}

bool SameName(const std::string& a, const std::string& b) { return UpperAZ(a) == UpperAZ(b); }

}  // namespace listtool
