// Row 25 of the local console, the sysop's status line: who is on, at what
// speed, and the caller's time left, counting down; F1 swaps in a line of
// the sysop's keys. It is drawn straight into the console's cells and never
// reaches the caller.
#pragma once

#include <cstdint>
#include <string>

namespace term {

struct StatusLineState {
  bool operator==(const StatusLineState&) const = default;
  bool StatusRedraw = true;  // the next redraw paints the whole line
  bool HelpLineShown = false;
};

StatusLineState& TheStatusLine();
void ResetStatusLine();

// Repaints row 25 (the whole line when StatusRedraw is set, else the clock)
// and ends the session when the time is up.
void DrawStatusLine();
// F1: the key help line, and back to the status line at the next redraw.
void ToggleHelpLine();

// The speed field: five columns, right-aligned, "Local" for 0.
std::string SpeedField(std::int32_t baud);

}  // namespace term
