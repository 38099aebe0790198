#include "door/session/door_init.h"

#include <gtest/gtest.h>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "platform/console.h"
#include "platform/fossil_driver.h"
#include "platform/termination.h"
#include "tests/support/door_files.h"
#include "tests/support/door_state.h"
#include "tests/support/fake_line.h"
#include "tests/support/temp_home.h"

namespace {

class DoorInitTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  testsupport::FakeLine line;

  void SetUp() override {
    platform::InstallFossilDriver(&line);
    session::DoorConfig config;
    config.SysopName = "Sysop Of The Board";
    config.SearchFields = 5;
    auto bytes = session::EncodeConfig(config);
    home.Write("VELDRIX.CFG", std::string(bytes.begin(), bytes.end()));
  }
  void TearDown() override {
    platform::RunExitChain();
    platform::InstallFossilDriver(nullptr);
  }
  void DoorSys(const std::string& graphics) {
    home.Write("DOOR.SYS", testsupport::DoorSysText({"COM2:", "19200", "ANN LEE", "0", "30", graphics}));
  }
  int Init(const std::vector<std::string>& args) {
    return testsupport::ExitCodeOf([&] { session::DoorInit(args); });
  }
};

TEST_F(DoorInitTest, ALocalSysopGetsTheSysopsNameAndRipWithR) {
  EXPECT_EQ(Init({"/L", "/R"}), -1);
  const session::DoorSession& s = session::TheSession();
  EXPECT_EQ(s.UserName, "Sysop Of The Board");
  EXPECT_EQ(s.GraphicsLevel, 5);
  EXPECT_EQ(s.NodeNumber, 1);
  EXPECT_EQ(store::TheStore().SearchFields, 5);
  EXPECT_TRUE(line.calls.empty());  // no line in a local session
}

// Start-up gives a local session the local line: output reaches only the
// console and the loop finds no caller's input and no carrier to lose,
// whatever the standard line does.
TEST_F(DoorInitTest, ALocalSessionGetsTheLocalLine) {
  ASSERT_EQ(Init({"/L"}), -1);
  line.DropCarrier();
  line.Type("r");
  platform::ConsoleGotoXY(1, 5);
  EXPECT_EQ(testsupport::ExitCodeOf([] { term::SendText("Local words"); }), -1);
  EXPECT_FALSE(term::KeyWaiting());
  EXPECT_EQ(platform::ConsoleRowText(5).substr(0, 11), "Local words");
  EXPECT_EQ(line.Output(), "");
  EXPECT_TRUE(line.calls.empty());
}

TEST_F(DoorInitTest, ARemoteCallerGetsTheLineAndWhiteText) {
  DoorSys("GR");
  home.Write("Veldrix.Cfg", home.Read("VELDRIX.CFG"));
  EXPECT_EQ(Init({"/P" + home.path(), "/N2"}), -1);
  const session::DoorSession& s = session::TheSession();
  EXPECT_FALSE(s.LocalSession);
  EXPECT_EQ(s.ComPort, 2);
  EXPECT_EQ(s.Baud, 19200);
  EXPECT_EQ(s.NodeNumber, 2);
  EXPECT_TRUE(term::TheOutput().PortOpen);
  // White for an ANSI caller, then the multitasker report's 7 on 0.
  EXPECT_EQ(line.Output(), "\x1b[1;37m\x1b[0m");
  EXPECT_EQ(term::TheOutput().CurrentFore, 7);
}

TEST_F(DoorInitTest, ALineThatDoesNotAnswerEndsWithCodeOne) {
  DoorSys("GR");
  line.initAnswer = 0;
  EXPECT_EQ(Init({"/P" + home.path()}), 1);
  std::string box;
  for (int y = 1; y <= 24; ++y) box += platform::ConsoleRowText(y) + "\n";
  EXPECT_NE(box.find(std::string(13, ' ') + "\xDA" + std::string(51, '\xC4') + "\xBF"), std::string::npos) << box;
  EXPECT_NE(box.find("\xB3  Unable to initialise the FOSSIL driver.  Please  \xB3"), std::string::npos);
  EXPECT_NE(box.find("\xB3 check to make sure that it is installed properly. \xB3"), std::string::npos);
  std::string log = home.Read("VELDRIX.LOG");
  EXPECT_NE(log.find("\xF9" "FOSSIL initialisation failure.  Terminating program.\r\n\r\n"), std::string::npos) << log;
  EXPECT_EQ(home.Clock().SleptMs(), 1500);
  EXPECT_EQ(line.Output(), "");
}

}  // namespace
