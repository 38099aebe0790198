// The door binary started by hand in a home without a usable VELDRIX.CFG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::ScratchDir;

struct Result {
  int exitCode;
  std::string stderrText;
};

// Runs the door from its own directory (its home) with no terminal.
Result RunDoor(const ScratchDir& home, const std::string& args) {
  std::filesystem::copy_file(testsupport::ProgramPath("veldrix"),
                             home / "veldrix",
                             std::filesystem::copy_options::overwrite_existing);
  std::string command = "cd " + home.path() + " && ./veldrix " + args + " </dev/null >" +
                        (home / "out.txt") + " 2>" + (home / "err.txt");
  int status = std::system(command.c_str());
  return {WEXITSTATUS(status), home.Read("err.txt")};
}

TEST(DoorStartup, WithoutAConfigurationTheSysopIsToldAndTheDoorEndsWithZero) {
  ScratchDir home;
  Result r = RunDoor(home, "/L");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.stderrText,
            "\aERROR!  Unable to locate VELDRIX.CFG!  Run CONFIG.EXE to create a new one.\n");
  EXPECT_EQ(home.Read("out.txt"), "");
}

TEST(DoorStartup, InARemoteSessionNothingReachesTheCallersLine) {
  ScratchDir home;
  Result r = RunDoor(home, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.stderrText, "");  // stderr may be the caller's line too
  EXPECT_EQ(home.Read("out.txt"), "");
}

TEST(DoorStartup, AWrongVersionIsRefused) {
  ScratchDir home;
  home.Write("VELDRIX.CFG", std::string(350, '\0'));
  Result r = RunDoor(home, "/L");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.stderrText,
            "\aERROR!  An invalid version of VELDRIX.CFG is begin used!\r\n\n"
            "Please run CONFIG.EXE to upgrade to v0.03.\n");
}

}  // namespace
