#include "door/browser/edit_field.h"

#include <algorithm>

#include "door/browser/field_typing.h"
#include "door/browser/text_helpers.h"
#include "door/browser/word_filter.h"
#include "door/context/config.h"
#include "door/context/proper_case.h"
#include "door/term/input.h"
#include "door/term/output.h"

namespace browser {

namespace {

constexpr char kShade = '\xB0';

struct Editor {
  std::string& text;
  const FieldSpec& f;
  // The text as the field got it: it stays exactly so (not cut to the
  // field's length, not put into proper case) unless the caller changes it.
  const std::string stored;
  int p = 1;  // cursor position in the field, 1-based
  bool changed = false;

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

bool Alphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsBreak(char c) { return c == ' ' || c == '-' || c == '.' || c == '/'; }

void StripTrailing(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// The field at rest. A text the caller changed is shown as it will be
// saved, over every column the stored text took (an old record may hold
// more than the field takes); an unchanged one comes back as it was.
void Finish(Editor& ed) {
  const FieldSpec& f = ed.f;
  std::string& text = ed.text;
  int width = f.maxLen;
  if (ed.changed) {
    StripTrailing(text);
    FilterText(text);
    if (f.proper) text = session::ProperCase(text);
    width = std::max(width, static_cast<int>(ed.stored.size()));
  } else {
    text = ed.stored;
  }
  ShowAtRest(text, f.col, f.row, width, f.dots);
}

// Typing at the last position of a wrapping field: the unfinished word
// goes back to the caller (as the carry) to be continued on the next line.
FieldResult WrapWord(Editor& ed, unsigned char typed) {
  std::string& text = ed.text;
  const int maxLen = ed.f.maxLen;
  std::string line = text + static_cast<char>(typed);
  std::string carry;
  while (!line.empty() && !IsBreak(line.back())) {
    carry.insert(carry.begin(), line.back());
    line.pop_back();
  }
  FieldResult result;
  if (!line.empty()) {
    text = line.substr(0, static_cast<std::size_t>(maxLen));
    result.carry = carry;
  } else {
    // One long word: it stays on this line with the typed character last.
    text = text.substr(0, static_cast<std::size_t>(maxLen - 1)) + static_cast<char>(typed);
  }
  ed.changed = true;
  Finish(ed);
  return result;
}

// Backspace: in a full field the cursor sits on the last character, which
// goes; anywhere else the character before the cursor goes.
void EraseBefore(Editor& ed) {
  std::string& text = ed.text;
  const int len = static_cast<int>(text.size());
  if (ed.p == 1) return;
  if (ed.p == len && len == ed.f.maxLen) {
    text.pop_back();
  } else {
    --ed.p;
    text.erase(static_cast<std::size_t>(ed.p - 1), 1);
    term::SendChar(term::kKeyBackspace);
  }
  ed.changed = true;
  ed.RedrawTail();
}

// Whether a character may stand first in the field: a letter or a digit,
// or "\" as DOS wrote the start of a path; "/", ".", "~", the starts of
// Linux paths ("/opt", "./", "../backup", "~/ads"), only in a field that
// asks for a path.
bool MayStart(unsigned char key, const FieldSpec& f) {
  return Alphanumeric(key) || key == '\\' || (f.path && (key == '/' || key == '.' || key == '~'));
}

}  // namespace

FieldResult EditField(std::string& text, const FieldSpec& f) {
  Editor ed{text, f, text};
  if (static_cast<int>(text.size()) > f.maxLen) text.resize(static_cast<std::size_t>(f.maxLen));
  term::GotoXY(f.col, f.row);
  FieldColours();
  term::SendText(text);
  term::SetFore(ed.ShadeColour());
  term::SendText(RepeatChar(kShade, f.maxLen - static_cast<int>(text.size())));
  term::SetFore(15);
  ed.p = std::min(static_cast<int>(text.size()) + 1, f.maxLen);
  ed.Cursor();

  for (;;) {
    const int len = static_cast<int>(text.size());
    unsigned char key = term::GetKey();
    if (key == term::kKeyRedraw) {
      if (ed.changed) {
        StripTrailing(text);
        FilterText(text);
      } else {
        text = ed.stored;
      }
      term::SetBack(0);
      return {FieldEnd::kRedraw, ""};
    }
    if (ErasesBefore(key, ed.p <= len)) {
      EraseBefore(ed);
      continue;
    }
    if (key == term::kKeyDelete) {
      text.erase(static_cast<std::size_t>(ed.p - 1), 1);
      ed.changed = true;
      ed.RedrawTail();
      continue;
    }
    if (TypesCharacter(key)) {
      if (f.digits && (key < '0' || key > '9')) continue;
      if (ed.p == f.maxLen && f.wrap) return WrapWord(ed, key);
      if (ed.p == 1 && !MayStart(key, f)) continue;
      text.insert(text.begin() + (ed.p - 1), static_cast<char>(key));
      if (static_cast<int>(text.size()) > f.maxLen) text.resize(static_cast<std::size_t>(f.maxLen));
      ed.changed = true;
      term::SendText(text.substr(static_cast<std::size_t>(ed.p - 1)));
      if (ed.p < f.maxLen) ++ed.p;
      ed.Cursor();
      continue;
    }
    switch (key) {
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
        Finish(ed);
        return {FieldEnd::kEscape, ""};
      case term::kKeyEnter:
        Finish(ed);
        return {FieldEnd::kEnter, ""};
      case term::kKeyDown:
        Finish(ed);
        return {FieldEnd::kDown, ""};
      case term::kKeyUp:
        if (!f.upEnds) break;
        Finish(ed);
        return {FieldEnd::kUp, ""};
      default:
        break;
    }
  }
}

}  // namespace browser
