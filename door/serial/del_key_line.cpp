#include "door/serial/del_key_line.h"

namespace serial {

void DelKeyLine::FromCaller(std::string_view bytes, std::string& in, std::string&) {
  const bool backspace = TheLineFilters().DelIsBackspace;
  for (char c : bytes) in += backspace && c == '\x7f' ? '\b' : c;
}

std::unique_ptr<LineFilter> NewDelKeyLine() { return std::make_unique<DelKeyLine>(); }

}  // namespace serial
