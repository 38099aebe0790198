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

// The phone column width for a phone mask: 14 without a mask, at least 12.
int PhoneWidthFor(const std::string& phoneMask);

}  // namespace store
