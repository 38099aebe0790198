#include "door/serial/line_filters.h"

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

}  // namespace

LineFilterState& TheLineFilters() {
  static LineFilterState state;
  return state;
}

void ResetLineFilters() { TheLineFilters() = LineFilterState{}; }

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
  const auto& chain = TheLineFilters().Chain;
  std::string data(bytes);
  for (std::size_t i = chain.size(); i-- > 0 && !data.empty();) {
    std::string in, reply;
    chain[i]->FromCaller(data, in, reply);
    if (!reply.empty()) toLine += Outward(i + 1, reply);
    data.swap(in);
  }
  return data;
}

std::string FilterGreetings() {
  const auto& chain = TheLineFilters().Chain;
  std::string all;
  for (std::size_t i = 0; i < chain.size(); ++i) all += Outward(i + 1, chain[i]->Greeting());
  return all;
}

}  // namespace serial
