// exitart: makes a fresh good-bye screen from one of the configured
// templates and nine entries of the door's list.
#pragma once

namespace exitart {

// The whole run; returns the exit code (0 after a run, 1 when EXITART.CFG
// or VELDRIX.IDX cannot be used). The random generator is seeded from the
// clock unless `seedFromClock` is false (tests seed it themselves).
int RunExitArt(bool seedFromClock = true);

}  // namespace exitart
