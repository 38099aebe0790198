// A caller whose terminal speaks UTF-8 (/U): every byte the door sends goes
// out as the Unicode character CP437 shows for it (the line and block
// graphics, the symbols below 32 that screens use), so the screen keeps its
// sizes and positions; what the caller types comes in as the CP437 byte of
// each character. Control bytes (CR, LF, tab, backspace, bell, ESC) keep
// their meaning; DEL, which these terminals' Backspace key sends, reads as
// backspace.
#pragma once

#include <memory>

#include "door/serial/line_filters.h"

namespace serial {

class Utf8Line : public LineFilter {
 public:
  void ToCaller(std::string_view bytes, std::string& out) override;
  void FromCaller(std::string_view bytes, std::string& in, std::string& reply) override;

 private:
  char32_t code_ = 0;
  int missing_ = 0;  // continuation bytes still to come
  char32_t least_ = 0;  // the smallest code point of this length (no overlong forms)
};

std::unique_ptr<LineFilter> NewUtf8Line();

}  // namespace serial
