// The list store's start-up for this caller: the lock-out list, the filter
// words, the caller's visit, the list itself, the purge of stale entries and
// the protocol table, with the lines the caller sees meanwhile.
#pragma once

#include <string>

namespace session {

// Runs once, after the caller and the configuration are known. A caller
// named in VELDRIX.LOK is locked out and the door ends.
void InitialiseStore();

// True when a line of VELDRIX.LOK (created empty when missing), brought into
// proper case, equals the name exactly; empty lines and lines starting with
// ";" are comments.
bool IsLockedOut(const std::string& userName);

// Reads VELDRIX.FLT (created empty when missing) into the store's filter
// words: the first 20 word lines, upper case, cut to 30 characters.
void ReadFilterWords();

}  // namespace session
