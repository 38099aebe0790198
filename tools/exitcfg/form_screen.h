// exitcfg's screen: the form, the field values, the highlighted label and
// the help lines of the current field.
#pragma once

#include <string>
#include <vector>

#include "tools/frame/exitart_config.h"

namespace exitcfg {

// Black background, blinking off, the form image.
void DrawForm();
void DrawValues(const exitart::ExitArtConfig& cfg);
// The label of a field in black on bright white; RedrawLabels takes it away.
void HighlightLabel(int field);
void RedrawLabels();

std::vector<std::string> HelpLines(int field);
// At least 46 characters: one blank added on each side in turn, right first.
std::string WidenHelp(std::string line);
void ShowHelp(int field);

}  // namespace exitcfg
