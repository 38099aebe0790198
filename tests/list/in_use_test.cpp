// The writing commands and a real door session on another node: a session
// in the door refuses them with nothing changed; a node that starts while
// one writes waits for it and then starts on the new list.
#include <gtest/gtest.h>

#include <fstream>

#include "door/records/list_files.h"
#include "tests/support/door_files.h"
#include "tests/support/door_process.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tools/list/door_guard.h"

namespace {

using testsupport::DoorProcess;

class InUseTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  std::string home = dir.path();

  void SetUp() override {
    dir.Write("VELDRIX.CFG", testsupport::ConfigFromText("BbsName = \"Test Board\"\nShowLogo = false\n"));
    dir.Write("DOOR.SYS", testsupport::DoorSysText());
    dir.Write("in.csv",
              "name,sysop,phone,location,software,hours,networks,addedBy,extra,verified,created,minBaud,maxBaud,pay,"
              "comment1,comment2,comment3,comment4,comment5\r\n"
              "Imported BBS,Far Sysop,555-777,Bergen,Mystic,24h,,x,,2020-01-01,2020-01-01,2400,33.6,false,hi,,,,\r\n");
  }

  // veldrix-list as a sysop runs it; its exit code, its messages in `err`.
  int List(const std::string& args, std::string& err) {
    int code = testsupport::RunShell(testsupport::ProgramPath("veldrix-list") + " " + args + " --home " + home +
                                     " >" + home + "out.txt 2>" + home + "err.txt");
    err = dir.Read("err.txt");
    return code;
  }

  static void Quit(DoorProcess& door) {
    door.Send("Q");
    ASSERT_TRUE(door.WaitFor("Exit To BBS:  Are You Sure?")) << door.VisibleText();
    door.Send("Y");
    EXPECT_EQ(door.Wait(5000), 0);
  }
};

TEST_F(InUseTest, ACallerInTheDoorRefusesTheWritingCommandsAndTheFreeDoorTakesThem) {
  DoorProcess door(home, {"/P" + home});
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  const std::string idx = dir.Read("VELDRIX.IDX"), dat = dir.Read("VELDRIX.DAT"), flag = dir.Read("INUSE.FLG");
  std::string err;
  for (const char* command : {"import in.csv", "check --repair"}) {
    EXPECT_EQ(List(std::string(command) == "import in.csv" ? "import " + home + "in.csv" : command, err), 3) << command;
    EXPECT_EQ(err, "The list is in use by a caller; try again when the door is free.\n") << command;
  }
  EXPECT_EQ(dir.Read("VELDRIX.IDX"), idx);
  EXPECT_EQ(dir.Read("VELDRIX.DAT"), dat);
  EXPECT_EQ(dir.Read("INUSE.FLG"), flag);
  // Reading is no write: an export goes on while the caller browses.
  EXPECT_EQ(List("export", err), 0) << err;
  Quit(door);

  EXPECT_EQ(List("import " + home + "in.csv", err), 0) << err << dir.Read("out.txt");
  EXPECT_NE(dir.Read("out.txt").find("1 added"), std::string::npos) << dir.Read("out.txt");
  EXPECT_FALSE(dir.Exists("INUSE.FLG"));  // the flag the import made is gone again
}

TEST_F(InUseTest, ANodeStartingDuringAWriteWaitsForItAndLoadsTheNewList) {
  {
    // A first session makes the default list.
    DoorProcess door(home, {"/P" + home});
    ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
    Quit(door);
  }
  listtool::DoorGuard guard;
  ASSERT_TRUE(guard.Take(home));
  DoorProcess door(home, {"/P" + home});
  EXPECT_FALSE(door.WaitFor("Quit", 700)) << "the node did not wait for the write";
  // The write the guard protects: a board added meanwhile.
  std::vector<store::BbsRecord> records;
  ASSERT_EQ(store::ReadIdxRecords(home + "VELDRIX.IDX", 500, records), 0);
  store::BbsRecord added = records[0];
  added.Name = "Aardvark Meanwhile";
  added.Phone = "555-000";
  added.CommentNo = 0;
  ASSERT_EQ(store::WriteIdxRecord(home + "VELDRIX.IDX", static_cast<int>(records.size()) + 1, added), 0);
  guard.Release();
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  EXPECT_NE(door.VisibleText().find("Aardvark Meanwhile"), std::string::npos) << door.VisibleText();
  Quit(door);
}

}  // namespace
