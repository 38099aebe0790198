// Advisory locks on byte ranges of an open file. They belong to the open
// file (Linux open-file-description locks), not to the process: a lock goes
// when its file is closed or its process ends in any way, SIGKILL included,
// and closing some other descriptor of the same file leaves it alone. Locks
// taken through two separate opens conflict even within one process.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_file.h"

namespace platform {

enum class LockKind { Shared, Exclusive };

// Takes a lock on `length` bytes from `offset` (the range may lie past the
// end of the file). With `wait` it blocks until the lock can be had;
// without, `got` is false when another open holds a conflicting lock.
// Returns a run-time fault code (0 = success).
int FileLock(DosFile& file, std::int64_t offset, std::int64_t length, LockKind kind, bool wait,
             bool& got);
int FileUnlock(DosFile& file, std::int64_t offset, std::int64_t length);

// True when the name still leads to this open file: it was not removed or
// replaced by another file since it was opened.
bool FileStillNamed(DosFile& file, const std::string& dosName);

}  // namespace platform
