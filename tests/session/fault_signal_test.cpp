#include "platform/fault_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temp_home.h"

namespace {

class FaultSignalTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  void Arm(const std::string& flagNow = "flag!!") {
    home.Write("INUSE.FLG", flagNow);
    home.Write("VELDRIX.LOG", "header\r\n");
    platform::FaultSignalSetup setup;
    setup.InUseFlagPath = home / "INUSE.FLG";
    setup.InUseFlagBytes = "flag!!";  // what this session wrote
    setup.LogPath = home / "VELDRIX.LOG";
    setup.LineFd = 2;  // the death test reads the line from standard error
    platform::InstallFaultSignals(setup);
  }
};

TEST_F(FaultSignalTest, AMemoryFaultIsReportedAndEndsWithZero) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this home
  EXPECT_EXIT(
      {
        Arm();
        std::raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(0), "Runtime Error \\(216\\): General Protection fault\r\nAddress = ");
  EXPECT_FALSE(home.Exists("INUSE.FLG"));
  std::string log = home.Read("VELDRIX.LOG");
  EXPECT_NE(log.find("\xF9Runtime error #216 at "), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
  EXPECT_EQ(log[8 + 2], '/');  // DD/MM/YYYY HH:MM after the header line
}

TEST_F(FaultSignalTest, AnArithmeticFaultIsADivisionByZero) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this home
  EXPECT_EXIT(
      {
        Arm();
        std::raise(SIGFPE);
      },
      ::testing::ExitedWithCode(0), "Runtime Error \\(200\\): Division by zero");
  EXPECT_NE(home.Read("VELDRIX.LOG").find("Runtime error #200"), std::string::npos);
}

// An abort (heap corruption found by the run-time library, an exception
// leaving a noexcept function) is reported like a memory fault.
TEST_F(FaultSignalTest, EveryCrashSignalIsReported) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this home
  for (int signal : {SIGABRT, SIGBUS, SIGILL}) {
    EXPECT_EXIT(
        {
          Arm();
          std::raise(signal);
        },
        ::testing::ExitedWithCode(0), "Runtime Error \\(216\\): General Protection fault")
        << signal;
    EXPECT_FALSE(home.Exists("INUSE.FLG")) << signal;
  }
}

TEST_F(FaultSignalTest, AFlagAnotherNodeTookOverStays) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this home
  EXPECT_EXIT(
      {
        Arm("other!");
        std::raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(0), "Runtime Error \\(216\\)");
  EXPECT_EQ(home.Read("INUSE.FLG"), "other!");
}

}  // namespace
