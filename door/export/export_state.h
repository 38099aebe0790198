// The download and advertisement commands' session state: the protocol the
// caller chose, the formats a download produces and the short-phone switch
// the dialing-directory writers read.
#pragma once

#include <cstdint>

namespace exporting {

struct ExportState {
  bool operator==(const ExportState&) const = default;
  char ChosenProtocol = 0;  // hot key of the chosen protocol; 0 = none yet
  // Starts as configured at the first download of the session; the formats
  // menu toggles bits and a writer that fails clears its bit.
  bool FormatsTaken = false;
  std::uint8_t ListFormats = 0;
  bool ShortPhone = false;  // dialing directories get the last eight characters
};

ExportState& TheExport();
void ResetExport();

// ListFormats, taken from the configuration on first use.
std::uint8_t& ListFormats();

void SetBit(std::uint8_t& set, int bit);
void ClearBit(std::uint8_t& set, int bit);
bool TestBit(std::uint8_t set, int bit);

}  // namespace exporting
