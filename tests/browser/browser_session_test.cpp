// A whole session of the real door program on a socketpair line: the logo,
// the list, a page forward, the help screen and back, Quit and Yes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "door/records/bbs_record.h"
#include "door/records/day_number.h"
#include "platform/clock.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_files.h"
#include "tests/support/door_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_home.h"

namespace {

class BrowserSessionTest : public ::testing::Test {
 protected:
  testsupport::TempHome temp;
  testsupport::ScopedEnv env;
  const std::string& home = temp.path();

  void Write(const std::string& name, const std::string& bytes) { temp.Write(name, bytes); }
  std::string Read(const std::string& name) { return temp.Read(name); }

  void SetUp() override {
    Write("VELDRIX.CFG", testsupport::ConfigFromText("BbsName = \"Test Board\"\nSysopLevel = 100\n"));
    Write("DOOR.SYS", testsupport::DoorSysText());
    platform::RealClock clock;
    platform::DateTime now = clock.Now();
    const std::int32_t today = store::DayNumber(now.year, now.month, now.day);
    std::string index;
    for (int i = 1; i <= 20; ++i) {
      store::BbsRecord r;
      r.Name = "Board " + std::string(i < 10 ? "0" : "") + std::to_string(i);
      r.Phone = "555-000-01" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      r.Created = r.Verified = today - 5;
      auto bytes = store::EncodeRecord(r);
      index.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    Write("VELDRIX.IDX", index);
    Write("VELDRIX.DAT", "");
    env.Unset("DSZLOG");
  }
};

TEST_F(BrowserSessionTest, LogoListPageHelpAndQuit) {
  testsupport::DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("For Help In The Main Menu.")) << door.VisibleText();
  door.Send(" ");
  ASSERT_TRUE(door.WaitFor("[\xFAQuit\xFA]")) << door.VisibleText();
  door.Send("N");
  ASSERT_TRUE(door.WaitFor("Board 17")) << door.VisibleText();
  door.Send("?");
  ASSERT_TRUE(door.WaitFor("Symbols used when listing BBSs:")) << door.VisibleText();
  door.Send(" ");
  door.Send("Q");
  ASSERT_TRUE(door.WaitFor("Exit To BBS:  Are You Sure?")) << door.VisibleText();
  door.Send("Y");
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();

  std::string seen = door.VisibleText();
  EXPECT_LT(seen.find("An Online BBS Listing Utility."), seen.find("Board 01"));
  EXPECT_LT(seen.find("Board 17"), seen.find("Online Help"));
  testsupport::CallerScreen screen;
  screen.Feed(door.Output());
  EXPECT_EQ(screen.RowText(22), " Returning To Test Board...");
  EXPECT_EQ(screen.RowText(5).substr(0, 15), " 017   Board 17") << "the help returned to page 2";
  EXPECT_EQ(screen.RowText(8).substr(0, 15), " 020   Board 20");
  EXPECT_EQ(screen.RowText(9), "");

  std::string log = Read("VELDRIX.LOG");
  EXPECT_NE(log.find("\xF9" "Ann Lee entered Veldrix.  [28800 baud]\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\xF9" "Don't forget to set the DSZLOG environment variable!\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\xF9" "Ann Lee exited Veldrix.\r\n\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Lost carrier."), std::string::npos) << log;
  std::string visits = Read("VELDRIX.USR");
  ASSERT_EQ(visits.size(), 47u);
  EXPECT_EQ(visits.substr(0, 8), std::string("\x07") + "Ann Lee");
  EXPECT_FALSE(temp.Exists("INUSE.FLG"));
}

}  // namespace
