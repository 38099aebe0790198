// The built programs, run as a sysop runs them.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::ProgramPath;
using testsupport::RunShell;
using testsupport::ScratchDir;

TEST(Programs, UpgradersConvertAndRepairInTheCurrentDirectory) {
  ScratchDir dir;
  dir.Write("VELDRIX.DAT", std::string(2 * 601, '\0'));
  std::string cd = "cd " + dir.path() + " && ";
  EXPECT_EQ(RunShell(cd + "echo n | " + ProgramPath("upgrade03") + " > /dev/null"), 1);
  EXPECT_FALSE(dir.Exists("DAT.OLD"));
  EXPECT_EQ(RunShell(cd + "echo y | " + ProgramPath("upgrade03") + " > /dev/null"), 0);
  EXPECT_EQ(dir.Read("VELDRIX.IDX").size(), 2u * 226);
  EXPECT_EQ(RunShell(cd + "echo y | " + ProgramPath("upgrade03") + " > /dev/null"), 1);  // DAT.OLD guard
  EXPECT_EQ(RunShell(cd + ProgramPath("upgrade04") + " > /dev/null"), 0);
  EXPECT_EQ(dir.Read("VELDRIX.DAT").size(), 2u * 375);
  std::remove((dir / "VELDRIX.IDX").c_str());
  EXPECT_EQ(RunShell(cd + ProgramPath("upgrade04") + " > /dev/null"), 1);
}

// A pipe whose writer closed with nothing in it is the end of the keys,
// not a keyboard that may still type: the question counts it as N.
TEST(Programs, Upgrade03EndsAtTheEndOfAnEmptyPipe) {
  ScratchDir dir;
  dir.Write("VELDRIX.DAT", std::string(601, '\0'));
  std::string cd = "cd " + dir.path() + " && ";
  for (const char* input : {"true", "printf x"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(RunShell(cd + input + " | timeout 10 " + ProgramPath("upgrade03") + " > /dev/null"), 1);
    EXPECT_FALSE(dir.Exists("DAT.OLD"));
  }
}

}  // namespace
