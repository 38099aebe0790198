#include "door/serial/utf8_line.h"

#include "platform/cp437.h"

namespace serial {

namespace {

// A typed character becomes a key only as one of CP437's upper 128: the
// symbols CP437 shows below 32 (and the house at 127) would read as
// control keys (an up arrow typed as Ctrl-X moves the marker down).
void Deliver(char32_t code, std::string& in) {
  unsigned char byte = platform::UnicodeToCp437(code, 0);
  if (byte >= 0x80) in += static_cast<char>(byte);
}

}  // namespace

void Utf8Line::ToCaller(std::string_view bytes, std::string& out) {
  out += platform::Cp437ToUtf8(bytes);
}

void Utf8Line::FromCaller(std::string_view bytes, std::string& in, std::string&) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (missing_ > 0 && (c & 0xC0) == 0x80) {
      code_ = (code_ << 6) | (c & 0x3F);
      if (--missing_ == 0 && code_ >= least_ && code_ <= 0x10FFFF) Deliver(code_, in);
      continue;
    }
    missing_ = 0;  // a sequence cut short is dropped
    // DEL passes as DEL: how it reads is the DEL reading's to say
    // (del_key_line.h), which /U sets to Backspace.
    if (c < 0x80) {
      in += ch;
    } else if (c >= 0xC2 && c <= 0xDF) {
      code_ = c & 0x1F, missing_ = 1, least_ = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      code_ = c & 0x0F, missing_ = 2, least_ = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      code_ = c & 0x07, missing_ = 3, least_ = 0x10000;
    }  // stray continuation bytes and bytes UTF-8 never uses are dropped
  }
}

std::unique_ptr<LineFilter> NewUtf8Line() { return std::make_unique<Utf8Line>(); }

}  // namespace serial
