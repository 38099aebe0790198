// The formats menu of a download: five formats to tick, then "Create
// Lists", "New Protocol" (with two or more protocols) and "Abort Download".
#pragma once

#include <cstdint>
#include <string>

namespace exporting {

constexpr int kFormatCount = 5;
constexpr std::uint8_t kAllFormats = 0x1F;  // bits 0-4; the bits above name no format

// The menu label and the file (in the home directory) of format bit 0..4.
std::string FormatLabel(int bit);
std::string FormatFile(int bit);

// True when the caller chose "Create Lists" with at least one format.
bool ChooseFormats();

// The box's frame and rows, without a highlight.
void DrawFormatsBox();

}  // namespace exporting
