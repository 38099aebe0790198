// The caller's DEL as the door reads it. xterm, PuTTY and tmux send DEL for
// their Backspace key (their Delete key sends ESC [3~); SyncTERM and the DOS
// terminals send it for Delete. This filter, on the door's side of the
// others, turns DEL into Backspace while the line's DEL reading says so
// (LineFilterState): a switch chose it, the caller speaks UTF-8 (/U), or the
// caller's terminal named itself one of the xterm family over telnet (/T).
#pragma once

#include <memory>

#include "door/serial/line_filters.h"

namespace serial {

class DelKeyLine : public LineFilter {
 public:
  void ToCaller(std::string_view bytes, std::string& out) override { out.append(bytes); }
  void FromCaller(std::string_view bytes, std::string& in, std::string& reply) override;
};

std::unique_ptr<LineFilter> NewDelKeyLine();

}  // namespace serial
