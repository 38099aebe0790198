#include "door/serial/child_relay.h"

#include "door/serial/line_filters.h"

namespace serial {
namespace {

class FilterRelay : public platform::ChildRelay {
 public:
  void FromChild(std::string_view bytes, std::string& toLine) override {
    toLine += FilterChildToCaller(bytes);
  }
  void FromLine(std::string_view bytes, std::string& toChild, std::string& toLine) override {
    toChild += FilterChildFromCaller(bytes, toLine);
  }
};

}  // namespace

platform::ChildRelay* ChildRelayForLine() {
  static FilterRelay relay;
  return ChildNeedsRelay() ? &relay : nullptr;
}

}  // namespace serial
