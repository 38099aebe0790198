// Returning every door module to its program-start state between tests,
// and a fixture for terminal tests: a virtual clock, a fake caller's line
// opened through the port layer, an ANSI caller in a temporary home, and
// the caller's screen fed from what the door sent.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/clock.h"
#include "tests/support/caller_screen.h"
#include "tests/support/fake_line.h"
#include "tests/support/scratch_dir.h"

namespace testsupport {

// Everything the door keeps between calls, back to program start; the test
// clock and line stay as installed.
void ResetAllDoorState();

// Runs fn, which must end the program; returns the exit code, or -1 when
// fn returned.
int ExitCodeOf(const std::function<void()>& fn);

class TermTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the caller a plain-text (graphics level 1) or local one.
  void PlainCaller();
  void LocalCaller();
  // What the door sent since the last ClearSent(), pushed or queued.
  std::string Sent() const { return line.Output(); }
  void ClearSent();
  // The caller's screen with everything sent so far.
  CallerScreen& Screen();
  // The activity log's text ("" when none was written).
  std::string LogText() const;

  platform::VirtualClock clock;
  FakeLine line;
  ScratchDir homeDir;                // made before SetUp, removed after TearDown
  std::string home = homeDir.path();  // with a trailing '/'

 private:
  CallerScreen screen_;
  size_t fed_ = 0;
};

}  // namespace testsupport
