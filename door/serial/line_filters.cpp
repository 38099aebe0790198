#include "door/serial/line_filters.h"

#include <cctype>

namespace serial {
namespace {

// From filter `first` to the line's end of the chain.
std::string Outward(std::size_t first, std::string bytes) {
  const auto& chain = TheLineFilters().Chain;
  for (std::size_t i = first; i < chain.size() && !bytes.empty(); ++i) {
    std::string out;
    chain[i]->ToCaller(bytes, out);
    bytes.swap(out);
  }
  return bytes;
}

// From the line's end of the chain to the door's (or the child's); a
// filter's answers go out through the filters on its line's side.
std::string Inward(std::string_view bytes, std::string& toLine, bool forChild) {
  const auto& chain = TheLineFilters().Chain;
  std::string data(bytes);
  for (std::size_t i = chain.size(); i-- > 0 && !data.empty();) {
    std::string in, reply;
    if (forChild) {
      chain[i]->ChildFromCaller(data, in, reply);
    } else {
      chain[i]->FromCaller(data, in, reply);
    }
    if (!reply.empty()) toLine += Outward(i + 1, reply);
    data.swap(in);
  }
  return data;
}

}  // namespace

LineFilterState& TheLineFilters() {
  static LineFilterState state;
  return state;
}

void ResetLineFilters() { TheLineFilters() = LineFilterState{}; }

void SetDelReading(bool backspace, bool forced) {
  TheLineFilters().DelIsBackspace = backspace;
  TheLineFilters().DelForced = forced;
}

void TerminalTypeNamed(const std::string& name) {
  LineFilterState& f = TheLineFilters();
  f.TerminalType = name;
  if (!f.DelForced && XtermFamily(name)) f.DelIsBackspace = true;
}

bool XtermFamily(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const char* const kFamily[] = {"xterm", "putty", "screen", "tmux",    "linux",
                                        "vt1",   "vt2",   "vt3",    "vt4",     "vt5",
                                        "rxvt",  "konsole", "gnome", "alacritty", "kitty",
                                        "foot",  "st-",   "eterm",  "iterm",   "wezterm",
                                        "mintty", "cygwin"};
  for (const char* start : kFamily)
    if (lower.rfind(start, 0) == 0) return true;
  return lower == "st";
}

void DropReceived() {
  TheLineFilters().Received.clear();
  TheLineFilters().ReadPos = 0;
}

void AddLineFilter(std::unique_ptr<LineFilter> filter) {
  TheLineFilters().Chain.push_back(std::move(filter));
}

bool LineFiltered() { return !TheLineFilters().Chain.empty(); }

std::string FilterToCaller(std::string_view bytes) { return Outward(0, std::string(bytes)); }

std::string FilterFromCaller(std::string_view bytes, std::string& toLine) {
  return Inward(bytes, toLine, false);
}

std::string FilterGreetings() {
  const auto& chain = TheLineFilters().Chain;
  std::string all;
  for (std::size_t i = 0; i < chain.size(); ++i) all += Outward(i + 1, chain[i]->Greeting());
  return all;
}

bool ChildNeedsRelay() {
  for (const auto& filter : TheLineFilters().Chain) {
    if (filter->ShapesChildBytes()) return true;
  }
  return false;
}

std::string FilterChildToCaller(std::string_view bytes) {
  std::string data(bytes);
  for (const auto& filter : TheLineFilters().Chain) {
    std::string out;
    filter->ChildToCaller(data, out);
    data.swap(out);
  }
  return data;
}

std::string FilterChildFromCaller(std::string_view bytes, std::string& toLine) {
  return Inward(bytes, toLine, true);
}

}  // namespace serial
