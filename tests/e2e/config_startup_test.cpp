// The door binary started by hand in a home without a usable VELDRIX.CFG.
#include <gtest/gtest.h>
#include <ostream>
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

// Runs the door from its own directory (its home) with no terminal; its
// standard error goes to err.txt, or with `stderrToOutput` to standard
// output.
Result RunDoor(const ScratchDir& home, const std::string& args, bool stderrToOutput = false) {
  std::filesystem::copy_file(testsupport::ProgramPath("veldrix"),
                             home / "veldrix",
                             std::filesystem::copy_options::overwrite_existing);
  std::string command = "cd " + home.path() + " && ./veldrix " + args + " </dev/null >" +
                        (home / "out.txt") + " 2>" +
                        (stderrToOutput ? std::string("&1") : home / "err.txt");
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

// In a remote session standard output is the caller's line: the failure
// goes to standard error only when that leads elsewhere (the host's log).
// Each case waits out the door's pause after the message, so each runs as
// a test of its own.
struct RemoteFailure {
  const char* name;
  std::string cfg;  // VELDRIX.CFG, or none when empty
  bool stderrToOutput;
  std::string stderrText;
};
void PrintTo(const RemoteFailure& c, std::ostream* os) { *os << c.name; }

const RemoteFailure kRemoteFailures[] = {
    {"NoConfigurationStandardErrorApart", "", false,
     "veldrix: ERROR!  Unable to locate VELDRIX.CFG (looked in the current directory and in "},
    {"WrongVersionStandardErrorApart", std::string(350, '\0'), false,
     "veldrix: ERROR!  An invalid version of VELDRIX.CFG is begin used!  Please run "
     "CONFIG.EXE to upgrade to v0.03.\n"},
    {"NoConfigurationStandardErrorIsTheLine", "", true, ""},
};

class RemoteFailureTest : public ::testing::TestWithParam<RemoteFailure> {};

TEST_P(RemoteFailureTest, InARemoteSessionAFailureReachesStandardErrorOnlyWhenItIsNotTheLine) {
  const RemoteFailure& c = GetParam();
  ScratchDir home;
  if (!c.cfg.empty()) home.Write("VELDRIX.CFG", c.cfg);
  Result r = RunDoor(home, "", c.stderrToOutput);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.stderrText.substr(0, c.stderrText.size()), c.stderrText);
  if (c.stderrText.empty()) {
    EXPECT_EQ(r.stderrText, "");
  }
  EXPECT_EQ(home.Read("out.txt"), "") << "nothing reaches the caller's line";
}

INSTANTIATE_TEST_SUITE_P(DoorStartup, RemoteFailureTest, ::testing::ValuesIn(kRemoteFailures),
                         [](const ::testing::TestParamInfo<RemoteFailure>& info) {
                           return std::string(info.param.name);
                         });

TEST(DoorStartup, AWrongVersionIsRefused) {
  ScratchDir home;
  home.Write("VELDRIX.CFG", std::string(350, '\0'));
  Result r = RunDoor(home, "/L");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.stderrText,
            "\aERROR!  An invalid version of VELDRIX.CFG is begin used!\r\n\n"
            "Please run CONFIG.EXE to upgrade to v0.03.\n");
}

// A host that hands the door no line at all (standard input and output
// closed): the failure is shown and logged, and the host's log reads it on
// standard error.
TEST(DoorStartup, ALineThatCannotBeUsedIsReportedOnStandardError) {
  ScratchDir home;
  ASSERT_EQ(testsupport::RunShell(testsupport::ProgramPath("veldrix-cfg") + " init " +
                                  (home / "VELDRIX.CFG") + " >/dev/null"),
            0);
  home.Write("DOOR.SYS", "COM1:\r\n38400\r\n");
  std::filesystem::copy_file(testsupport::ProgramPath("veldrix"), home / "veldrix");
  int code = testsupport::RunShell("cd " + home.path() + " && ./veldrix <&- >&- 2>" +
                                   (home / "err.txt"));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(home.Read("err.txt"),
            "veldrix: Unable to initialise the FOSSIL driver: the caller's line cannot be used.\n");
  const std::string log = home.Read("VELDRIX.LOG");
  // The log spreads a long text over lines of at most 61 characters.
  EXPECT_NE(log.find(" \xF9Unable to initialise the FOSSIL driver: the caller's line"), std::string::npos)
      << log;
  EXPECT_NE(log.find("FOSSIL initialisation failure."), std::string::npos);
}

// Under inetd or socat standard error is the caller's line, so a start-up
// failure that went nowhere else is kept in VELDRIX.LOG in the home (the
// log spreads a long text over lines of at most 61 characters).
struct LoggedFailure {
  const char* name;
  std::string cfg;  // VELDRIX.CFG: "init", none when empty, else its bytes
  bool stderrToOutput;
  std::string logged;
};

void PrintTo(const LoggedFailure& c, std::ostream* os) { *os << c.name; }

class StartupFailureLog : public testing::TestWithParam<LoggedFailure> {};

TEST_P(StartupFailureLog, InARemoteSessionAFailureIsLoggedInTheHome) {
  const LoggedFailure& c = GetParam();
  ScratchDir home;
  if (c.cfg == "init") {
    ASSERT_EQ(testsupport::RunShell(testsupport::ProgramPath("veldrix-cfg") + " init " +
                                    (home / "VELDRIX.CFG") + " >/dev/null"),
              0);
  } else if (!c.cfg.empty()) {
    home.Write("VELDRIX.CFG", c.cfg);
  }
  RunDoor(home, "", c.stderrToOutput);
  const std::string log = home.Read("VELDRIX.LOG");
  EXPECT_NE(log.find(" \xF9" + c.logged), std::string::npos) << log;
}

const std::string kNoConfig = "ERROR!  Unable to locate VELDRIX.CFG (looked in";
const std::string kWrongVersion = "ERROR!  An invalid version of VELDRIX.CFG is begin used!";
const std::string kNoDropFile = "No drop file found!  Looked for DOOR.SYS,";

INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailureLog,
    testing::Values(LoggedFailure{"NoConfiguration", "", false, kNoConfig},
                    LoggedFailure{"NoConfigurationStderrIsTheLine", "", true, kNoConfig},
                    LoggedFailure{"WrongVersion", std::string(350, '\0'), false, kWrongVersion},
                    LoggedFailure{"WrongVersionStderrIsTheLine", std::string(350, '\0'), true, kWrongVersion},
                    LoggedFailure{"NoDropFile", "init", false, kNoDropFile},
                    LoggedFailure{"NoDropFileStderrIsTheLine", "init", true, kNoDropFile}),
    [](const testing::TestParamInfo<LoggedFailure>& info) { return std::string(info.param.name); });

}  // namespace
