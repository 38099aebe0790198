// Copies of the local console kept while something else uses it (the
// sysop's shell, an external transfer program), by slot. A slot saved again
// is replaced; saved screens live until the program ends.
#pragma once

#include <string>
#include <vector>

namespace term {

struct SavedScreen {
  bool operator==(const SavedScreen&) const = default;
  int Slot = 0;
  std::string Cells;  // the 4000-byte image of the 80x25 console
  int CursorX = 1, CursorY = 1;  // in the window at the time of saving
};

struct SavedScreenState {
  bool operator==(const SavedScreenState&) const = default;
  std::vector<SavedScreen> Screens;  // newest first
};

SavedScreenState& TheSavedScreens();
void ResetSavedScreens();

void SaveScreen(int slot);
// Puts the slot's cells back and the cursor where it was; nothing when the
// slot was never saved.
void RestoreScreen(int slot);

}  // namespace term
