// Filters between the door's CP437 bytes and the bytes on the caller's
// line: the telnet protocol (/T) and UTF-8 callers (/U). Each one takes
// bytes in and gives bytes out; the FOSSIL back end runs every byte the door
// sends or reads through the chain, so nothing else in the door knows which
// filters run.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace serial {

class LineFilter {
 public:
  virtual ~LineFilter() = default;
  // Bytes the filter sends once, when the line is first taken.
  virtual std::string Greeting() { return {}; }
  // The door's bytes as they must go out.
  virtual void ToCaller(std::string_view bytes, std::string& out) = 0;
  // Bytes from the line as the door must read them (`in`); what the filter
  // answers on the line by itself goes to `reply`.
  virtual void FromCaller(std::string_view bytes, std::string& in, std::string& reply) = 0;

  // A child program that takes the line over (a transfer protocol) sends
  // and reads binary data, not the door's text. A filter that carries a
  // protocol of the line's own answers true: the child then gets a channel
  // of its own, relayed through the two functions below. The others pass
  // the child's bytes as they are.
  virtual bool ShapesChildBytes() const { return false; }
  virtual void ChildToCaller(std::string_view bytes, std::string& out) { out.append(bytes); }
  virtual void ChildFromCaller(std::string_view bytes, std::string& in, std::string& reply) {
    (void)reply;
    in.append(bytes);
  }
};

struct LineFilterState {
  bool operator==(const LineFilterState&) const = default;
  std::vector<std::unique_ptr<LineFilter>> Chain;  // the door's side first
  bool Greeted = false;
  std::string Received;  // filtered input the door has not read yet
  std::size_t ReadPos = 0;
  // How the caller's DEL reads (see DelKeyLine): as Backspace, the key that
  // sends it on xterm-class terminals, or as the Delete key, which DOS
  // terminals and SyncTERM send it for. Forced: a switch chose, and the
  // terminal's type does not change it.
  bool DelIsBackspace = false;
  bool DelForced = false;
  std::string TerminalType;  // as the caller's terminal named itself ("" before)
};

LineFilterState& TheLineFilters();
void ResetLineFilters();  // no filters: the line carries the door's bytes as they are
// Forgets the filtered input the door has not read yet (the line was purged).
void DropReceived();

// How DEL reads from now on; forced, a terminal type named later does not
// change it.
void SetDelReading(bool backspace, bool forced);
// The caller's terminal named its type: one of the xterm family makes DEL
// Backspace, unless a switch decided.
void TerminalTypeNamed(const std::string& name);
// xterm, PuTTY, screen, tmux, the Linux console, VT100/VT220, rxvt and
// their kin: terminals whose Backspace key sends DEL.
bool XtermFamily(const std::string& name);

// Adds a filter on the line's side of those already there.
void AddLineFilter(std::unique_ptr<LineFilter> filter);
bool LineFiltered();

// The door's bytes through every filter, the door's side first.
std::string FilterToCaller(std::string_view bytes);
// Bytes from the line through every filter, the line's side first; the
// answers of a filter pass the filters on its line's side into `toLine`.
std::string FilterFromCaller(std::string_view bytes, std::string& toLine);
// Each filter's greeting, through the filters on its line's side.
std::string FilterGreetings();

// Whether a child program must get its bytes through the filters.
bool ChildNeedsRelay();
// A child program's bytes through every filter's child form, the same ways
// round as the two above.
std::string FilterChildToCaller(std::string_view bytes);
std::string FilterChildFromCaller(std::string_view bytes, std::string& toLine);

}  // namespace serial
