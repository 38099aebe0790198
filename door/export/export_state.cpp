#include "door/export/export_state.h"

#include "door/context/config.h"
#include "door/export/formats_menu.h"

namespace exporting {

ExportState& TheExport() {
  static ExportState state;
  return state;
}

void ResetExport() { TheExport() = ExportState{}; }

std::uint8_t& ListFormats() {
  ExportState& state = TheExport();
  if (!state.FormatsTaken) {
    // Bits above the five formats name nothing to write: kept, they would
    // have an archiver run on no files.
    state.ListFormats = session::TheConfig().ListFormats & kAllFormats;
    state.FormatsTaken = true;
  }
  return state.ListFormats;
}

void SetBit(std::uint8_t& set, int bit) { set = static_cast<std::uint8_t>(set | (1u << bit)); }
void ClearBit(std::uint8_t& set, int bit) { set = static_cast<std::uint8_t>(set & ~(1u << bit)); }
bool TestBit(std::uint8_t set, int bit) { return (set >> bit) & 1u; }

}  // namespace exporting
