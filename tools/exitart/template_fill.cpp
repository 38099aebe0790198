#include "tools/exitart/template_fill.h"

#include <cctype>

#include "door/records/baud_names.h"
#include "door/records/day_number.h"

namespace exitart {

namespace {

constexpr std::size_t kPendingLimit = 200;
constexpr std::size_t kPlaceholderLimit = 255;

bool IsEntryDigit(char c) { return c >= '1' && c <= '9'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading decimal digits of a piece; 0 when there are none.
int NumberOf(const std::string& piece) {
  int value = 0;
  for (char c : piece) {
    if (!IsDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > 1000) return 1000;  // wider than any screen; keeps the output bounded
  }
  return value;
}

// `text` from position `start` (1 = first), cut or padded to `width`.
std::string Fit(const std::string& text, int width, int start) {
  std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
  std::string piece = from < text.size() ? text.substr(from) : "";
  piece.resize(static_cast<std::size_t>(width), ' ');
  return piece;
}

}  // namespace

bool IsPlaceholderChar(unsigned char c) {
  if (c == '.' || IsDigit(static_cast<char>(c))) return true;
  switch (std::toupper(c)) {
    case 'B': case 'C': case 'E': case 'H': case 'L': case 'M':
    case 'N': case 'O': case 'P': case 'S': case 'V': case 'Y':
      return true;
    default:
      return false;
  }
}

bool FieldText(const store::BbsRecord& r, char code, std::string& text) {
  switch (std::toupper(static_cast<unsigned char>(code))) {
    case 'N': text = r.Name.str(); return true;
    case 'S': text = r.SysOp.str(); return true;
    case 'P': text = r.Phone.str(); return true;
    case 'L': text = r.Location.str(); return true;
    case 'O': text = r.Software.str(); return true;
    case 'H': text = r.Hours.str(); return true;
    case 'E': text = r.Extra.str(); return true;
    case 'V': text = store::DayText(r.Verified); return true;
    case 'C': text = store::DayText(r.Created); return true;
    case 'M': text = store::BaudName(r.MinBaud); return true;
    case 'B': text = store::BaudName(r.MaxBaud); return true;
    case 'Y': text = r.Pay ? "Yes" : "No!"; return true;
    default: return false;
  }
}

std::string ExpandPlaceholder(const std::string& placeholder, const Entries& entries) {
  std::size_t digit = 0;
  while (digit < placeholder.size() && !IsEntryDigit(placeholder[digit])) ++digit;
  if (digit == placeholder.size() || digit == 0) return "";  // no entry digit 1-9
  std::string head = placeholder.substr(0, digit + 1);
  std::string tail = placeholder.substr(digit + 1);
  char code = head[digit - 1];
  std::string text;
  if (!FieldText(entries[static_cast<std::size_t>(placeholder[digit] - '1')], code, text))
    return "";
  if (std::toupper(static_cast<unsigned char>(code)) == 'Y') return text;
  if (tail.empty() || tail[0] != '.') return Fit(text, static_cast<int>(head.size()), 1);
  std::size_t second = tail.find('.', 1);
  int width = NumberOf(tail.substr(1, second == std::string::npos ? std::string::npos : second - 1));
  int start = second == std::string::npos ? 1 : NumberOf(tail.substr(second + 1));
  return Fit(text, width, start);
}

void FillByte(TemplateFiller& f, unsigned char c, const Entries& entries) {
  if (c == '%') {
    f.inPlaceholder = true;  // an unfinished placeholder before it is dropped
    f.placeholder = "%";
    return;
  }
  if (f.inPlaceholder) {
    if (IsPlaceholderChar(c)) {
      // Bounded as a DOS string was: past 255 characters the newest one
      // takes the last place, so a digit that ends the run still counts.
      if (f.placeholder.size() < kPlaceholderLimit) {
        f.placeholder += static_cast<char>(c);
      } else {
        f.placeholder.back() = static_cast<char>(c);
      }
      return;
    }
    f.inPlaceholder = false;
    // Not ending in a digit, it is no placeholder: it goes, and so does the
    // character that ended it ("50% off" becomes "50off").
    if (!IsDigit(f.placeholder.back())) return;
    f.out += f.pending;
    f.pending.assign(1, static_cast<char>(c));
    f.out += ExpandPlaceholder(f.placeholder, entries);
    return;
  }
  if (f.pending.size() > kPendingLimit) {
    f.out += f.pending;
    f.out += static_cast<char>(c);
    f.pending.clear();
    return;
  }
  f.pending += static_cast<char>(c);
}

void FillFinish(TemplateFiller& f) {
  f.out += f.pending;
  f.pending.clear();
  f.inPlaceholder = false;
  f.placeholder.clear();
}

std::string FillTemplate(const std::string& text, const Entries& entries) {
  TemplateFiller filler;
  for (char c : text) FillByte(filler, static_cast<unsigned char>(c), entries);
  FillFinish(filler);
  return filler.out;
}

}  // namespace exitart
