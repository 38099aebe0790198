#include "door/session/store_init.h"

#include <gtest/gtest.h>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/visit_file.h"
#include "door/session/exit_door.h"
#include "door/session/in_use_flag.h"
#include "door/term/input.h"
#include "platform/console.h"
#include "platform/local_keyboard.h"
#include "platform/termination.h"
#include "tests/store/store_fixture.h"

namespace {

using storetest::Entry;
using storetest::StoreTest;
using Names = std::vector<std::string>;

TEST_F(StoreTest, LockOutListIsProperCasedAndSkipsComments) {
  EXPECT_FALSE(session::IsLockedOut("John Smith"));
  EXPECT_TRUE(home.Exists("VELDRIX.LOK"));  // created empty
  home.Write("VELDRIX.LOK", "; john smith\r\n\r\nmary jones\r\nJOHN SMITH\r\n");
  EXPECT_TRUE(session::IsLockedOut("John Smith"));
  EXPECT_TRUE(session::IsLockedOut("Mary Jones"));
  EXPECT_FALSE(session::IsLockedOut("john smith"));
  home.Write("VELDRIX.LOK", ";John Smith\n");
  EXPECT_FALSE(session::IsLockedOut("John Smith"));
}

TEST_F(StoreTest, FilterWordsTakeTheFirstTwentyWordLines) {
  std::string text = "; comment\r\n\r\n";
  for (int i = 1; i <= 25; ++i) text += "word" + std::to_string(i) + "\r\n;between\r\n";
  text += std::string(40, 'x') + "\r\n";
  home.Write("VELDRIX.FLT", text);
  session::ReadFilterWords();
  EXPECT_EQ(store::TheStore().FilterListCount, 20);
  EXPECT_EQ(store::TheStore().FilterList[0], "WORD1");
  EXPECT_EQ(store::TheStore().FilterList[19], "WORD20");

  home.Write("VELDRIX.FLT", std::string(40, 'q') + "\n");
  session::ReadFilterWords();
  EXPECT_EQ(store::TheStore().FilterListCount, 1);
  EXPECT_EQ(store::TheStore().FilterList[0], std::string(30, 'Q'));
}

class InitialiseStoreTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A screen's ending (a hang-up at the lock-out notice) ends the session
    // as start-up has it do.
    term::SetSessionEnding(session::ExitDoor);
    session::DoorConfig& c = session::WritableConfig();
    c.PurgeDays = 10;
    c.PhoneMask = "###-####";
    c.ProtocolCount = 1;
    session::TheProtocols().FileCount = 1;
    session::ProtocolRecord zmodem;
    zmodem.Title = "Zmodem";
    zmodem.HotKey = 'Z';
    auto main = session::EncodeConfig(c);
    auto protocol = session::EncodeProtocol(zmodem);
    home.Write("VELDRIX.CFG", std::string(main.begin(), main.end()) + std::string(protocol.begin(), protocol.end()));
    session::TheSession().UserName = "Ann Lee";
  }
};

TEST_F(InitialiseStoreTest, LoadsEverythingAPurgedListNeeds) {
  store::BbsRecord stale = Entry("Stale");
  stale.Verified = today - 10;
  WriteIdx({Entry("Kept"), stale});
  session::InitialiseStore();
  EXPECT_EQ(NamesInMemory(), (Names{"Kept"}));
  EXPECT_EQ(session::TheProtocols().Count, 1);
  EXPECT_EQ(store::TheStore().PhoneWidth, 12);
  EXPECT_EQ(store::TheStore().LastVisit, today);  // a newcomer: only today's entries are new
  EXPECT_TRUE(home.Exists("VELDRIX.FLT"));
  std::string screen = platform::ConsoleRowText(1) + platform::ConsoleRowText(2);
  EXPECT_NE(screen.find("Initializing..."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Deleting BBS \"Stale\"..."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Done!"), std::string::npos) << screen;
}

TEST_F(InitialiseStoreTest, AnEmptyHomeIsToldTheListFilesAreCreated) {
  session::InitialiseStore();
  EXPECT_EQ(store::TheList().Count, 3);  // the default entries
  std::string screen = platform::ConsoleRowText(2);
  EXPECT_NE(screen.find("Veldrix.Idx Not Found.  Creating New Data Files..."), std::string::npos) << screen;
  EXPECT_FALSE(store::LoadList());  // the files are there now
}

TEST_F(InitialiseStoreTest, ARegularCallerKeepsThePreviousVisit) {
  session::TheVisit().Record.Name = "Ann Lee";
  session::TheVisit().Record.LastVisit = today - 5;
  session::TheVisit().Number = 1;
  session::SaveVisit();  // stamps today; put the old day back by hand
  auto bytes = home.Read("VELDRIX.USR");
  std::int32_t old = today - 5;
  for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(old >> (8 * i));
  home.Write("VELDRIX.USR", bytes);
  session::InitialiseStore();
  EXPECT_EQ(store::TheStore().LastVisit, today - 5);
}

TEST_F(InitialiseStoreTest, ALockedOutCallerNeverReachesTheList) {
  home.Write("VELDRIX.LOK", "ann lee\r\n");
  session::TheInUse().Held = true;  // the session passed the in-use check
  platform::LocalKeyboardPush("x");
  int code = -1;
  try {
    session::InitialiseStore();
  } catch (const platform::Termination& t) {
    code = t.exitCode;
  }
  EXPECT_EQ(code, 0) << platform::CurrentFault().where;
  EXPECT_FALSE(home.Exists("VELDRIX.IDX"));
  EXPECT_NE(Log().find("User is locked out of Veldrix."), std::string::npos);
  EXPECT_NE(Log().find("Ann Lee exited Veldrix."), std::string::npos);
  EXPECT_NE(platform::ConsoleRowText(11).find("Because Of Your Disruptive Behaviour On This BBS, The"),
            std::string::npos);
  EXPECT_EQ(platform::ConsoleRowText(14).substr(19, 40), "Human Being, S/He *MAY* Let You Back In.");
}

}  // namespace
