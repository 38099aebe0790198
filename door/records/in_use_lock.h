// The two advisory locks on INUSE.FLG that keep the list to one writer at a
// time: every running session holds a shared lock on the session byte for
// as long as its process lives, and whoever reads or writes the flag (a
// starting node, a session removing its flag, a companion program that
// writes the list) holds the check byte exclusively meanwhile. Both lie past
// the flag's six bytes, which the locks leave as they are.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_file.h"

namespace store {

constexpr std::int64_t kInUseCheckByte = 17;
constexpr std::int64_t kInUseSessionByte = 16;

// Opens the flag (created empty when missing) and waits for its check lock.
// A flag removed or replaced while this waited is opened again, so the lock
// held is always on the file the name leads to. With `created`, tells
// whether this call made the flag (the one it holds the lock on). Returns a
// run-time fault code (0 = success).
int OpenInUseFlagForCheck(platform::DosFile& flag, const std::string& flagPath, bool* created = nullptr);

// With the check lock held: true when a running session holds the session
// lock (its process is alive, whatever the flag's bytes say).
int SessionHoldsFlag(platform::DosFile& flag, bool& held);

}  // namespace store
