#include "door/browser/edit_field.h"

#include <algorithm>

#include "door/browser/text_helpers.h"
#include "door/browser/word_filter.h"
#include "door/context/config.h"
#include "door/context/proper_case.h"
#include "door/term/input.h"
#include "door/term/output.h"

namespace browser {

namespace {

constexpr unsigned char kBackspace = 8;
constexpr char kShade = '\xB0';
constexpr char kDot = '\xFA';

struct Editor {
  std::string& text;
  const FieldSpec& f;
  int p;  // cursor position in the field, 1-based

  int ShadeColour() const { return session::TheConfig().ColourFieldBack + 8; }
  void Cursor() const { term::GotoXY(f.col + p - 1, f.row); }

  // The text from position p on, then one shade over the freed column.
  void RedrawTail() const {
    term::SendText(text.substr(static_cast<std::size_t>(p - 1)));
    term::SetFore(ShadeColour());
    term::SendChar(kShade);
    term::SetFore(15);
    Cursor();
  }
};

bool Printable(unsigned char c) { return (c >= 32 && c <= 126) || (c >= 128 && c <= 254); }

bool Alphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsBreak(char c) { return c == ' ' || c == '-' || c == '.' || c == '/'; }

void StripTrailing(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// The field at rest: the text tinted, the rest dotted or blank.
void Finish(std::string& text, const FieldSpec& f) {
  StripTrailing(text);
  FilterText(text);
  if (f.proper) text = session::ProperCase(text);
  term::GotoXY(f.col, f.row);
  term::SetBack(0);
  term::SendTinted(text);
  term::SetFore(session::TheConfig().ColourDim);
  int rest = f.maxLen - static_cast<int>(text.size());
  term::SendText(RepeatChar(f.dots ? kDot : ' ', rest));
}

// Typing at the last position of a wrapping field: the unfinished word
// goes back to the caller (as the carry) to be continued on the next line.
FieldResult WrapWord(std::string& text, unsigned char typed, const FieldSpec& f) {
  std::string line = text + static_cast<char>(typed);
  std::string carry;
  while (!line.empty() && !IsBreak(line.back())) {
    carry.insert(carry.begin(), line.back());
    line.pop_back();
  }
  FieldResult result;
  if (!line.empty()) {
    text = line.substr(0, static_cast<std::size_t>(f.maxLen));
    result.carry = carry;
  } else {
    // One long word: it stays on this line with the typed character last.
    text = text.substr(0, static_cast<std::size_t>(f.maxLen - 1)) + static_cast<char>(typed);
  }
  Finish(text, f);
  return result;
}

}  // namespace

FieldResult EditField(std::string& text, const FieldSpec& f) {
  const session::DoorConfig& config = session::TheConfig();
  if (static_cast<int>(text.size()) > f.maxLen) text.resize(static_cast<std::size_t>(f.maxLen));
  term::GotoXY(f.col, f.row);
  term::SetColour(15, config.ColourFieldBack);
  term::SendText(text);
  term::SetFore(config.ColourFieldBack + 8);
  term::SendText(RepeatChar(kShade, f.maxLen - static_cast<int>(text.size())));
  term::SetFore(15);
  Editor ed{text, f, std::min(static_cast<int>(text.size()) + 1, f.maxLen)};
  ed.Cursor();

  for (;;) {
    const int len = static_cast<int>(text.size());
    unsigned char key = term::GetKey();
    if (key == term::kKeyRedraw) {
      StripTrailing(text);
      FilterText(text);
      term::SetBack(0);
      return {FieldEnd::kRedraw, ""};
    }
    if (key == term::kKeyDelete) {
      if (ed.p <= len) {
        text.erase(static_cast<std::size_t>(ed.p - 1), 1);
        ed.RedrawTail();
      }
      continue;
    }
    if (Printable(key)) {
      if (f.digits && (key < '0' || key > '9')) continue;
      if (ed.p == f.maxLen && f.wrap) {
        return WrapWord(text, key, f);
      }
      // A path may start with a separator: "\" as DOS wrote it, "/" on Linux.
      if (ed.p == 1 && !Alphanumeric(key) && key != '\\' && key != '/') continue;
      text.insert(text.begin() + (ed.p - 1), static_cast<char>(key));
      if (static_cast<int>(text.size()) > f.maxLen) text.resize(static_cast<std::size_t>(f.maxLen));
      term::SendText(text.substr(static_cast<std::size_t>(ed.p - 1)));
      if (ed.p < f.maxLen) ++ed.p;
      ed.Cursor();
      continue;
    }
    switch (key) {
      case kBackspace:
        if (ed.p == 1) break;
        // In a full field the cursor sits on the last character, which
        // goes; anywhere else the character before the cursor goes.
        if (ed.p == len && len == f.maxLen) {
          text.pop_back();
        } else {
          --ed.p;
          text.erase(static_cast<std::size_t>(ed.p - 1), 1);
          term::SendChar(kBackspace);
        }
        ed.RedrawTail();
        break;
      case term::kKeyLeft:
        if (ed.p > 1) --ed.p;
        ed.Cursor();
        break;
      case term::kKeyRight:
        if (ed.p <= len && ed.p < f.maxLen) ++ed.p;
        ed.Cursor();
        break;
      case term::kKeyHome:
        ed.p = 1;
        ed.Cursor();
        break;
      case term::kKeyEnd:
        ed.p = std::min(len + 1, f.maxLen);
        ed.Cursor();
        break;
      case term::kKeyEscape:
        Finish(text, f);
        return {FieldEnd::kEscape, ""};
      case term::kKeyEnter:
        Finish(text, f);
        return {FieldEnd::kEnter, ""};
      case term::kKeyDown:
        Finish(text, f);
        return {FieldEnd::kDown, ""};
      case term::kKeyUp:
        if (!f.upEnds) break;
        Finish(text, f);
        return {FieldEnd::kUp, ""};
      default:
        break;
    }
  }
}

}  // namespace browser
