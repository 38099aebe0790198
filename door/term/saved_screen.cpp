#include "door/term/saved_screen.h"

#include "platform/console.h"

namespace term {

SavedScreenState& TheSavedScreens() {
  static SavedScreenState state;
  return state;
}

void ResetSavedScreens() { TheSavedScreens() = SavedScreenState{}; }

void SaveScreen(int slot) {
  SavedScreen screen{slot, platform::ConsoleSaveImage(), platform::ConsoleWhereX(),
                     platform::ConsoleWhereY()};
  std::vector<SavedScreen>& screens = TheSavedScreens().Screens;
  for (SavedScreen& saved : screens)
    if (saved.Slot == slot) {
      saved = screen;
      return;
    }
  screens.insert(screens.begin(), screen);
}

void RestoreScreen(int slot) {
  for (const SavedScreen& saved : TheSavedScreens().Screens)
    if (saved.Slot == slot) {
      platform::ConsoleRestoreImage(saved.Cells);
      platform::ConsoleGotoXY(saved.CursorX, saved.CursorY);
    }
}

}  // namespace term
