// scripts/veldrix-guest.sh, the drop file for a caller without a BBS host,
// run as inetd, socat or agetty run it: installed beside the door (here a
// stand-in door that reports what it was given), with only the environment
// the case sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::ScratchDir;

struct GuestCase {
  const char* name;
  std::string environment;  // assignments for env(1)
  int exitCode;
  std::string doorSaw;   // what the stand-in door wrote; "" when it must not run
  std::string refusal;   // on standard error and in VELDRIX.LOG; "" for none
};

void PrintTo(const GuestCase& c, std::ostream* os) { *os << c.name; }

class GuestScript : public testing::TestWithParam<GuestCase> {};

// The door stand-in writes its DSZLOG, its arguments and the drop file's
// last two lines (security level, minutes left).
const char kStandIn[] =
    "#!/bin/sh\n"
    "{ echo \"DSZLOG=$DSZLOG\"; echo \"$*\"; tail -n 2 \"${1#/P}DORINFO1.DEF\" | tr -d '\\r'; } "
    ">\"$(dirname \"$0\")/door-saw.txt\"\n";

TEST_P(GuestScript, WritesTheDropFileOrRefusesBeforeTheDoorStarts) {
  const GuestCase& c = GetParam();
  ScratchDir home;
  std::filesystem::copy_file(std::string(VELDRIX_SOURCE_DIR) + "/scripts/veldrix-guest.sh",
                             home / "veldrix-guest.sh");
  home.Write("veldrix", kStandIn);
  std::filesystem::permissions(home / "veldrix", std::filesystem::perms::owner_all);
  const std::string command =
      "env -u DSZLOG -u VELDRIX_GUEST_NAME -u VELDRIX_GUEST_LEVEL -u VELDRIX_GUEST_MINUTES " +
      c.environment + " sh " + (home / "veldrix-guest.sh") + " 1 /T </dev/null >" +
      (home / "out.txt") + " 2>" + (home / "err.txt");
  EXPECT_EQ(testsupport::RunShell(command), c.exitCode);
  std::string saw = c.doorSaw;
  for (std::size_t at; (at = saw.find("HOME/")) != std::string::npos;) saw.replace(at, 5, home.path());
  EXPECT_EQ(home.Read("door-saw.txt"), saw);
  if (c.refusal.empty()) {
    EXPECT_EQ(home.Read("err.txt"), "");
    EXPECT_FALSE(home.Exists("VELDRIX.LOG"));
  } else {
    EXPECT_EQ(home.Read("err.txt"), "veldrix-guest: " + c.refusal + "\n");
    // The door's own log line: date, time, 0xF9, the text.
    const std::string log = home.Read("VELDRIX.LOG");
    ASSERT_GE(log.size(), 17u);
    EXPECT_EQ(log.substr(16), " \xF9veldrix-guest: " + c.refusal + "\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuestScript,
    testing::Values(
        GuestCase{"Defaults", "", 0,
                  "DSZLOG=HOME/NODE1/DSZLOG.TXT\n/PHOME/NODE1/ /N1 /T\n20\n60\n", ""},
        GuestCase{"ADszlogOfTheHostStays", "DSZLOG=/var/log/bbs/dsz1.txt", 0,
                  "DSZLOG=/var/log/bbs/dsz1.txt\n/PHOME/NODE1/ /N1 /T\n20\n60\n", ""},
        GuestCase{"LevelAndMinutesGiven", "VELDRIX_GUEST_LEVEL=0100 VELDRIX_GUEST_MINUTES=010", 0,
                  "DSZLOG=HOME/NODE1/DSZLOG.TXT\n/PHOME/NODE1/ /N1 /T\n100\n10\n", ""},
        GuestCase{"MinutesPastTheDoorsLimitAreItsLimit", "VELDRIX_GUEST_MINUTES=40000", 0,
                  "DSZLOG=HOME/NODE1/DSZLOG.TXT\n/PHOME/NODE1/ /N1 /T\n20\n999\n", ""},
        GuestCase{"MinutesThatAreNoNumber", "VELDRIX_GUEST_MINUTES=lots", 2, "",
                  "VELDRIX_GUEST_MINUTES must be a number of minutes, not 'lots'"},
        GuestCase{"NegativeMinutes", "VELDRIX_GUEST_MINUTES=-5", 2, "",
                  "VELDRIX_GUEST_MINUTES must be a number of minutes, not '-5'"},
        GuestCase{"NoMinutes", "VELDRIX_GUEST_MINUTES=00", 2, "",
                  "VELDRIX_GUEST_MINUTES must be at least 1"},
        GuestCase{"LevelThatIsNoNumber", "VELDRIX_GUEST_LEVEL=sysop", 2, "",
                  "VELDRIX_GUEST_LEVEL must be a number from 0 to 65535, not 'sysop'"},
        GuestCase{"LevelPastAWord", "VELDRIX_GUEST_LEVEL=65536", 2, "",
                  "VELDRIX_GUEST_LEVEL must be a number from 0 to 65535, not '65536'"}),
    [](const testing::TestParamInfo<GuestCase>& info) { return std::string(info.param.name); });

}  // namespace
