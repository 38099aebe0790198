#include "door/session/exit_door.h"

#include <gtest/gtest.h>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/visit_file.h"
#include "door/records/day_number.h"
#include "door/records/list_files.h"
#include "door/serial/port_layer.h"
#include "door/session/in_use_flag.h"
#include "door/store/list_store.h"
#include "door/term/output.h"
#include "platform/console.h"
#include "platform/termination.h"
#include "tests/support/temp_home.h"

namespace {

class ExitDoorTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  void SetUp() override {
    session::DoorSession& s = session::TheSession();
    s.LocalSession = true;
    serial::UseLocal();
    s.GraphicsLevel = 3;
    s.UserName = "Ann Lee";
    session::WritableConfig().BbsName = "Harbour Lights";
    term::TheOutput().LocalAnsi = true;
    home.Write("INUSE.FLG", std::string(6, '\x01'));
    session::TheInUse().Held = true;
    session::LoadVisit();
    std::vector<store::BbsRecord> records(2);
    records[0].Name = "Zeta";
    records[1].Name = "Alpha";
    std::vector<const store::BbsRecord*> pointers{&records[0], &records[1]};
    ASSERT_EQ(store::WriteIdxFile(store::IdxPath(), pointers), 0);
    store::LoadList();
    store::TheList().NeedsSort = true;
  }
  int Exit(bool forced) {
    try {
      session::ExitDoor(forced);
    } catch (const platform::Termination& t) {
      return t.exitCode;
    }
    return -1;
  }
  std::string FirstNameOnDisk() {
    store::BbsRecord r;
    EXPECT_EQ(store::ReadIdxRecord(store::IdxPath(), 1, r), 0);
    return r.Name.str();
  }
};

TEST_F(ExitDoorTest, NormalExitRecordsSortsAndSaysGoodbye) {
  EXPECT_EQ(Exit(false), 0);
  EXPECT_FALSE(home.Exists("INUSE.FLG"));
  std::string log = home.Read("VELDRIX.LOG");
  EXPECT_NE(log.find("\xF9" "Ann Lee exited Veldrix.\r\n\r\n"), std::string::npos) << log;
  EXPECT_EQ(home.Size("VELDRIX.USR"), 47u);
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Record.LastVisit, store::Today());
  EXPECT_EQ(FirstNameOnDisk(), "Alpha");
  EXPECT_FALSE(store::TheList().NeedsSort);
  EXPECT_EQ(platform::ConsoleRowText(22).substr(1, 30), "Returning To Harbour Lights...");
  // The local window is the whole screen again, the cursor on the last row.
  EXPECT_EQ(platform::TheConsole().winBottom, 25);
  EXPECT_EQ(platform::TheConsole().cursorY, 25);
}

TEST_F(ExitDoorTest, ForcedExitRecordsButNeitherSortsNorSaysGoodbye) {
  EXPECT_EQ(Exit(true), 0);
  EXPECT_FALSE(home.Exists("INUSE.FLG"));
  EXPECT_NE(home.Read("VELDRIX.LOG").find("Ann Lee exited Veldrix."), std::string::npos);
  EXPECT_EQ(home.Size("VELDRIX.USR"), 47u);
  EXPECT_EQ(FirstNameOnDisk(), "Zeta");
  EXPECT_EQ(platform::ConsoleRowText(22).find("Returning"), std::string::npos);
}

TEST_F(ExitDoorTest, TheSysopsGoodbyeScreenReplacesTheMessage) {
  home.Write("GOODBYE.ANS", "\x1b[2;1HSee you on the next call\r\n");
  EXPECT_EQ(Exit(false), 0);
  EXPECT_EQ(platform::ConsoleRowText(2).substr(0, 25), "See you on the next call ");
  EXPECT_EQ(platform::ConsoleRowText(22).find("Returning"), std::string::npos);
}

TEST_F(ExitDoorTest, AnEndingDuringTheExitDoesNotRecordTwice) {
  EXPECT_EQ(Exit(true), 0);
  EXPECT_EQ(Exit(true), 0);
  std::string log = home.Read("VELDRIX.LOG");
  EXPECT_EQ(log.find("exited Veldrix."), log.rfind("exited Veldrix."));
}

TEST_F(ExitDoorTest, ACallerTurnedAwayByAnotherNodeRecordsNothing) {
  // The flag is the other node's: the carrier drops during the in-use notice.
  session::TheInUse().Held = false;
  EXPECT_EQ(Exit(true), 0);
  EXPECT_TRUE(home.Exists("INUSE.FLG"));
  EXPECT_FALSE(home.Exists("VELDRIX.LOG"));
  EXPECT_EQ(home.Size("VELDRIX.USR"), 0u);
}

}  // namespace
