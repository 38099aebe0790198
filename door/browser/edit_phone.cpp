#include "door/browser/edit_phone.h"

#include <algorithm>
#include <optional>

#include "door/browser/field_typing.h"
#include "door/browser/screen_areas.h"
#include "door/term/input.h"
#include "door/term/output.h"

namespace browser {

namespace {

bool IsSlot(char m) { return m == '#' || m == 'x'; }

std::size_t PrefixLength(const std::string& mask) {
  std::size_t n = 0;
  while (n < mask.size() && !IsSlot(mask[n])) ++n;
  return n;
}

}  // namespace

FieldEnd EditPhone(std::string& text, const std::string& mask, int col, int row) {
  const std::size_t prefix = PrefixLength(mask);
  // A number stored before the mask was shortened keeps its digits unless
  // the caller changes it.
  const std::string stored = text;
  bool changed = false;
  if (text.size() > mask.size()) text.resize(mask.size());
  term::GotoXY(col, row);
  FieldColours();
  std::string shown = text;
  for (std::size_t i = text.size(); i < mask.size(); ++i) shown += IsSlot(mask[i]) ? ' ' : mask[i];
  term::SendText(shown);
  if (text.empty()) text = mask.substr(0, prefix);
  auto cursorBack = [&] { term::GotoXY(col + static_cast<int>(text.size()), row); };
  cursorBack();

  bool warned = false;
  std::optional<FieldEnd> result;
  while (!result) {
    unsigned char key = term::GetKey();
    if (key == term::kKeyRedraw) {
      if (!changed) text = stored;
      return FieldEnd::kRedraw;
    }
    if (TypesCharacter(key)) {
      if (text.size() >= mask.size()) continue;
      char m = mask[text.size()];
      bool digit = key >= '0' && key <= '9';
      if (!((m == '#' && digit) || m == 'x')) continue;
      std::string added(1, static_cast<char>(key));
      text += added;
      while (text.size() < mask.size() && !IsSlot(mask[text.size()])) {
        added += mask[text.size()];
        text += mask[text.size()];
      }
      changed = true;
      term::SendText(added);
      continue;
    }
    // The cursor always stands after the text: Delete erases as Backspace.
    if (ErasesBefore(key, false)) {
      if (text.size() <= prefix) continue;
      int literals = 0;
      while (text.size() > prefix && !IsSlot(mask[text.size() - 1])) {
        text.pop_back();
        ++literals;
      }
      if (literals > 0) term::CursorLeft(literals);
      if (text.size() > prefix) {
        text.pop_back();
        term::SendText("\b \b");
      }
      changed = true;
      continue;
    }
    switch (key) {
      case term::kKeyEscape:
        result = FieldEnd::kEscape;
        break;
      case term::kKeyEnter:
      case term::kKeyDown:
        if (key == term::kKeyEnter && text.size() <= prefix) {
          result = FieldEnd::kEscape;
        } else if (text.size() >= mask.size()) {
          result = key == term::kKeyEnter ? FieldEnd::kEnter : FieldEnd::kDown;
        } else if (key == term::kKeyEnter && !warned) {
          warned = true;
          term::GotoXY(21, 21);
          term::SendTinted("You Must Enter A Complete Phone Number!");
          FieldColours();
          cursorBack();
        }
        break;
      case term::kKeyUp:
        result = FieldEnd::kUp;
        break;
      default:
        break;
    }
  }
  // The warning never outlives the field, however it ends.
  if (warned) ClearRow21();
  if (text.size() <= prefix) text.clear();
  int width = static_cast<int>(mask.size());
  if (!changed && !text.empty()) {
    text = stored;
  } else {
    width = std::max(width, static_cast<int>(stored.size()));  // the old digits go
  }
  ShowAtRest(text, col, row, width, true);
  return *result;
}

}  // namespace browser
