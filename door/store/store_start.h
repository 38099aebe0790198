// The list store's part of the start-up: the purge of stale entries and the
// phone column's width. What the caller sees of it is drawn by the session.
#pragma once

#include <string>
#include <vector>

namespace store {

// Deletes every entry last verified PurgeDays or more days ago, logging each
// one, and returns the purged names in the order they went; 0 days switches
// the purge off.
std::vector<std::string> PurgeStaleEntries(int purgeDays);

// Drops the comment blocks that no entry names (a kill at the wrong moment
// or a refused save leaves one), in the order that survives a kill, as a
// delete does; run after the purge, so no such block survives a start-up.
void DropUnnamedBlocks();

// The phone column width for a phone mask: 14 without a mask, at least 12.
int PhoneWidthFor(const std::string& phoneMask);

}  // namespace store
