#include "door/session/run_fault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "door/context/door_session.h"
#include "door/records/config_record.h"
#include "door/serial/port_layer.h"
#include "door/session/door_main.h"
#include "door/session/in_use_flag.h"
#include "door/term/output.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/termination.h"
#include "tests/support/door_state.h"
#include "tests/support/temp_home.h"

namespace {

TEST(FaultMessage, KnownCodesHaveTheirTextAndOthersTheirNumber) {
  EXPECT_EQ(session::FaultMessage(2), "File not found");
  EXPECT_EQ(session::FaultMessage(101), "Disk write error");
  EXPECT_EQ(session::FaultMessage(200), "Division by zero");
  EXPECT_EQ(session::FaultMessage(216), "General Protection fault");
  EXPECT_EQ(session::FaultMessage(99), "99");
}

class RunFaultTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  void SetUp() override {
    session::TheSession().LocalSession = true;
    serial::UseLocal();
    term::TheOutput().LocalAnsi = true;
  }
};

TEST_F(RunFaultTest, APendingFaultIsReportedOnceAndCleared) {
  home.Write("INUSE.FLG", "flag!!");
  session::TheInUse().Held = true;
  try {
    platform::RunError(5, "SaveEntry");
  } catch (const platform::Termination&) {
  }
  session::ReportRunFault();
  EXPECT_EQ(platform::CurrentFault().code, 0);
  EXPECT_FALSE(home.Exists("INUSE.FLG"));
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 39), "Runtime Error (5): File access denied  ");
  EXPECT_EQ(platform::ConsoleRowText(2).substr(0, 20), "Address = SaveEntry ");
  std::string log = home.Read("VELDRIX.LOG");
  EXPECT_NE(log.find("\xF9Runtime error #5 at SaveEntry\r\n\r\n"), std::string::npos) << log;

  session::ReportRunFault();  // nothing pending: nothing more
  EXPECT_EQ(home.Read("VELDRIX.LOG"), log);
}

// An allocation failure that escapes the program goes the same way as the
// door's own faults: the report, the log line, the flag removed.
TEST_F(RunFaultTest, AnAllocationFailureIsReportedAsAHeapOverflow) {
  home.Write("INUSE.FLG", "flag!!");
  session::TheInUse().Held = true;
  EXPECT_EQ(platform::RunGuarded([]() -> int { throw std::bad_alloc(); }), 203);
  session::ReportRunFault();
  EXPECT_FALSE(home.Exists("INUSE.FLG"));
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 40), "Runtime Error (203): Heap overflow error");
  EXPECT_EQ(platform::ConsoleRowText(2).substr(0, 25), "Address = std::bad_alloc ");
  std::string log = home.Read("VELDRIX.LOG");
  EXPECT_NE(log.find("\xF9Runtime error #203 at std::bad_alloc\r\n"), std::string::npos) << log;
}

TEST_F(RunFaultTest, AFaultDuringTheSessionEndsWithExitCodeZero) {
  // A local session whose list file cannot be read: VELDRIX.IDX is a directory.
  session::DoorConfig config;
  config.SysopName = "Sysop";
  auto bytes = session::EncodeConfig(config);
  home.Write("VELDRIX.CFG", std::string(bytes.begin(), bytes.end()));
  std::filesystem::create_directory(home / "VELDRIX.IDX");
  home.Write("VELDRIX.IDX/inside", "");

  int code = session::RunDoor({home / "veldrix", "/L", "/V"});
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(home.Exists("INUSE.FLG"));
  std::string log = home.Read("VELDRIX.LOG");
  EXPECT_NE(log.find("Runtime error #"), std::string::npos) << log;
  EXPECT_EQ(log.find("exited Veldrix."), std::string::npos) << log;
}

}  // namespace

// A remote caller on the fake line.
class RemoteFaultTest : public testsupport::TermTest {};

TEST_F(RemoteFaultTest, AFaultAfterTheCallerHungUpIsStillLogged) {
  line.DropCarrier();
  try {
    platform::RunError(101, "SaveVisit");
  } catch (const platform::Termination&) {
  }
  session::ReportRunFault();
  EXPECT_EQ(platform::CurrentFault().code, 0);
  std::string log = LogText();
  EXPECT_NE(log.find("\xF9Runtime error #101 at SaveVisit\r\n\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Lost carrier."), std::string::npos) << log;
  // The sysop still reads the report on the local console.
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 37), "Runtime Error (101): Disk write error")
      << platform::ConsoleRowText(1);
  EXPECT_EQ(platform::ConsoleRowText(2).substr(0, 20), "Address = SaveVisit ");
}

TEST_F(RemoteFaultTest, TheCallerReadsTheReport) {
  try {
    platform::RunError(2, "LoadList");
  } catch (const platform::Termination&) {
  }
  session::ReportRunFault();
  EXPECT_EQ(Sent(), "\x1b[0m\x1b[2J\x1b[HRuntime Error (2): File not found\r\nAddress = LoadList\r\n");
}
