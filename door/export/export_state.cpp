#include "door/export/export_state.h"

#include "door/context/config.h"

namespace exporting {

ExportState& TheExport() {
  static ExportState state;
  return state;
}

void ResetExport() { TheExport() = ExportState{}; }

std::uint8_t& ListFormats() {
  ExportState& state = TheExport();
  if (!state.FormatsTaken) {
    state.ListFormats = session::TheConfig().ListFormats;
    state.FormatsTaken = true;
  }
  return state.ListFormats;
}

void SetBit(std::uint8_t& set, int bit) { set = static_cast<std::uint8_t>(set | (1u << bit)); }
void ClearBit(std::uint8_t& set, int bit) { set = static_cast<std::uint8_t>(set & ~(1u << bit)); }
bool TestBit(std::uint8_t set, int bit) { return (set >> bit) & 1u; }

}  // namespace exporting
