// The door's command loop on the main list screen: the list sixteen
// entries to a page with the line marker and the seven-item menu bar, and
// every key the caller (or the sysop) can press there.
#pragma once

namespace browser {

// Runs until the session ends (through term::EndSession); never returns.
[[noreturn]] void BrowseList();

// One key of the main screen, as GetKey delivered it.
void HandleListKey(unsigned char key);
// Draws the main screen for the first time (or again after a full-screen
// task), with the marker and the highlighted item.
void StartListScreen();

}  // namespace browser
