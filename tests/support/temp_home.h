// A fresh home directory for one test: the door's program path points into
// it (so HomeDir() is this directory), every door module starts from its
// program-start state, and a virtual clock stands at a fixed moment so that
// sleeps are instant and Today() is known.
#pragma once

#include "platform/clock.h"
#include "tests/support/scratch_dir.h"

namespace testsupport {

class TempHome : public ScratchDir {
 public:
  TempHome();
  ~TempHome();

  platform::VirtualClock& Clock() { return clock_; }

 private:
  platform::VirtualClock clock_;
};

// The day number of the virtual clock's date (12 March 1996).
constexpr int kTestYear = 1996, kTestMonth = 3, kTestDay = 12;

}  // namespace testsupport
