// The lines the list store writes on the caller's screen while it works
// (start-up, purge, creating the list files).
#pragma once

#include <string>

namespace store {

void StoreClearScreen();
// Tinted text on both screens.
void StoreMessage(const std::string& text);
// The title line over row 1, where the search-mode line stood, after a
// search view emptied.
void StoreTitleLine();

}  // namespace store
