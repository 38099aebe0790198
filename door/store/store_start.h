// The list store's start-up: the lock-out list, the filter words, the
// caller's visit, the list itself, the purge of stale entries and the
// protocol table.
#pragma once

#include <string>

namespace store {

// Runs once, after the caller and the configuration are known. A caller
// named in VELDRIX.LOK is locked out and the door ends.
void InitialiseStore();

// True when a line of VELDRIX.LOK (created empty when missing), brought into
// proper case, equals the name exactly; empty lines and lines starting with
// ";" are comments.
bool IsLockedOut(const std::string& userName);

// Reads VELDRIX.FLT (created empty when missing) into the filter words:
// the first 20 word lines, upper case, cut to 30 characters.
void ReadFilterWords();

// Deletes every entry last verified PurgeDays or more days ago, logging and
// showing each one; 0 days switches the purge off.
void PurgeStaleEntries(int purgeDays);

// The phone column width for a phone mask: 14 without a mask, at least 12.
int PhoneWidthFor(const std::string& phoneMask);

}  // namespace store
