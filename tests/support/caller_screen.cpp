#include "tests/support/caller_screen.h"

#include <vterm.h>

#include "platform/cp437.h"

namespace testsupport {
namespace {

constexpr int kRows = 24;  // what a caller sees
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

CallerScreen::CallerScreen() : CallerScreen(kRows) {}

CallerScreen::CallerScreen(int rows, int cols) : cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

CallerScreen::~CallerScreen() { vterm_free(vt_); }

void CallerScreen::EnableAlternateScreen() { vterm_screen_enable_altscreen(screen_, 1); }

void CallerScreen::Reset() { vterm_screen_reset(screen_, 1); }

void CallerScreen::Feed(const std::string& bytes) {
  std::string utf8 = platform::Cp437ToUtf8(bytes);
  vterm_input_write(vt_, utf8.data(), utf8.size());
}

void CallerScreen::FeedUtf8(const std::string& bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

CallerCell CallerScreen::At(int x, int y) const {
  VTermScreenCell cell;
  VTermPos pos = {y - 1, x - 1};
  CallerCell out;
  if (!vterm_screen_get_cell(screen_, pos, &cell)) return out;
  out.ch = cell.chars[0] == 0 ? ' ' : platform::UnicodeToCp437(cell.chars[0]);
  int fore = 7, back = 0;
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg))
    fore = kPcOfAnsi[cell.fg.indexed.idx & 7] + (cell.fg.indexed.idx >= 8 ? 8 : 0);
  if (VTERM_COLOR_IS_INDEXED(&cell.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
    back = kPcOfAnsi[cell.bg.indexed.idx & 7];
  if (cell.attrs.bold) fore |= 8;
  out.fore = fore;
  out.back = back;
  out.blink = cell.attrs.blink != 0;
  return out;
}

std::string CallerScreen::Row(int y) const {
  std::string row;
  for (int x = 1; x <= cols_; ++x) row.push_back(static_cast<char>(At(x, y).ch));
  return row;
}

std::string CallerScreen::RowText(int y) const {
  std::string row = Row(y);
  size_t end = row.find_last_not_of(' ');
  return end == std::string::npos ? "" : row.substr(0, end + 1);
}

int CallerScreen::CursorX() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int CallerScreen::CursorY() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

}  // namespace testsupport
