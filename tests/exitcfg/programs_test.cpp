// The built programs, run as a sysop runs them.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::ProgramPath;
using testsupport::RunShell;
using testsupport::ScratchDir;

TEST(Programs, ExitcfgWithoutATerminalSaysSo) {
  ScratchDir dir;
  EXPECT_EQ(RunShell("cd " + dir.path() + " && " + ProgramPath("exitcfg") + " < /dev/null > /dev/null 2>&1"), 1);
  EXPECT_FALSE(dir.Exists("EXITART.CFG"));
}

}  // namespace
