#include "door/store/store_start.h"

#include <gtest/gtest.h>

#include "door/session/config.h"
#include "door/session/door_session.h"
#include "door/session/in_use_flag.h"
#include "door/session/visit_file.h"
#include "door/store/list_delete.h"
#include "platform/console.h"
#include "platform/local_keyboard.h"
#include "platform/termination.h"
#include "tests/store/store_fixture.h"

namespace {

using storetest::Entry;
using storetest::StoreTest;
using Names = std::vector<std::string>;

TEST_F(StoreTest, PurgeTakesEntriesVerifiedPurgeDaysAgoOrEarlier) {
  store::BbsRecord a = Entry("Fresh"), b = Entry("Stale1", 1), c = Entry("Stale2", 2), d = Entry("Kept");
  b.Verified = today - 30;
  c.Verified = today - 45;  // two stale entries in a row
  d.Verified = today - 29;
  Load({a, b, c, d}, {"b", "c"});
  store::PurgeStaleEntries(30);
  EXPECT_EQ(NamesInMemory(), (Names{"Fresh", "Kept"}));
  EXPECT_EQ(NamesOnDisk(), (Names{"Fresh", "Kept"}));
  EXPECT_TRUE(BlocksOnDisk().empty());
  EXPECT_NE(Log().find("MAINTENANCE: Deleting BBS \"Stale1\"."), std::string::npos);
  EXPECT_NE(Log().find("MAINTENANCE: Deleting BBS \"Stale2\"."), std::string::npos);
  EXPECT_NE(Log().find("BBS \"Stale2\" deleted."), std::string::npos);
  std::string screen = platform::ConsoleRowText(2) + platform::ConsoleRowText(3);
  EXPECT_NE(screen.find("Deleting BBS \"Stale1\"..."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Deleting BBS \"Stale2\"..."), std::string::npos) << screen;
}

TEST_F(StoreTest, PurgeOffKeepsEverything) {
  store::BbsRecord old = Entry("Ancient");
  old.Verified = today - 4000;
  Load({old}, {});
  store::PurgeStaleEntries(0);
  EXPECT_EQ(NamesInMemory(), (Names{"Ancient"}));
}

TEST_F(StoreTest, LockOutListIsProperCasedAndSkipsComments) {
  EXPECT_FALSE(store::IsLockedOut("John Smith"));
  EXPECT_TRUE(home.Exists("VELDRIX.LOK"));  // created empty
  home.Write("VELDRIX.LOK", "; john smith\r\n\r\nmary jones\r\nJOHN SMITH\r\n");
  EXPECT_TRUE(store::IsLockedOut("John Smith"));
  EXPECT_TRUE(store::IsLockedOut("Mary Jones"));
  EXPECT_FALSE(store::IsLockedOut("john smith"));
  home.Write("VELDRIX.LOK", ";John Smith\n");
  EXPECT_FALSE(store::IsLockedOut("John Smith"));
}

TEST_F(StoreTest, FilterWordsTakeTheFirstTwentyWordLines) {
  std::string text = "; comment\r\n\r\n";
  for (int i = 1; i <= 25; ++i) text += "word" + std::to_string(i) + "\r\n;between\r\n";
  text += std::string(40, 'x') + "\r\n";
  home.Write("VELDRIX.FLT", text);
  store::ReadFilterWords();
  EXPECT_EQ(store::TheStore().FilterListCount, 20);
  EXPECT_EQ(store::TheStore().FilterList[0], "WORD1");
  EXPECT_EQ(store::TheStore().FilterList[19], "WORD20");

  home.Write("VELDRIX.FLT", std::string(40, 'q') + "\n");
  store::ReadFilterWords();
  EXPECT_EQ(store::TheStore().FilterListCount, 1);
  EXPECT_EQ(store::TheStore().FilterList[0], std::string(30, 'Q'));
}

TEST_F(StoreTest, PhoneWidthFollowsTheMask) {
  EXPECT_EQ(store::PhoneWidthFor(""), 14);
  EXPECT_EQ(store::PhoneWidthFor("###-####"), 12);
  EXPECT_EQ(store::PhoneWidthFor("(###) ###-####"), 14);
  EXPECT_EQ(store::PhoneWidthFor("#############"), 13);
}

class InitialiseStoreTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    session::DoorConfig& c = session::TheConfig();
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
  store::InitialiseStore();
  EXPECT_EQ(NamesInMemory(), (Names{"Kept"}));
  EXPECT_EQ(session::TheProtocols().Count, 1);
  EXPECT_EQ(store::TheStore().PhoneWidth, 12);
  EXPECT_EQ(store::TheStore().LastVisit, today);  // a newcomer: only today's entries are new
  EXPECT_TRUE(home.Exists("VELDRIX.FLT"));
  std::string screen = platform::ConsoleRowText(1) + platform::ConsoleRowText(2);
  EXPECT_NE(screen.find("Initializing..."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Done!"), std::string::npos) << screen;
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
  store::InitialiseStore();
  EXPECT_EQ(store::TheStore().LastVisit, today - 5);
}

TEST_F(InitialiseStoreTest, ALockedOutCallerNeverReachesTheList) {
  home.Write("VELDRIX.LOK", "ann lee\r\n");
  session::TheInUse().Held = true;  // the session passed the in-use check
  platform::LocalKeyboardPush("x");
  int code = -1;
  try {
    store::InitialiseStore();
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

namespace {

// The purge writes the files once; they must end exactly where single
// deletes, one after another, leave them.
TEST_F(StoreTest, PurgeEndsWhereSingleDeletesEndByteForByte) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> entries;  // comment number, stale
    int blocks;
  } cases[] = {
      {"stale owners of middle blocks", {{1, true}, {6, false}, {2, true}, {0, true}, {3, false}, {5, true}, {4, false}}, 6},
      {"a moved block moves again", {{2, true}, {1, false}, {5, true}, {4, false}, {3, false}}, 5},
      {"the last block unclaimed", {{1, true}, {2, false}}, 3},
      {"numbers past the file", {{7, true}, {1, false}, {2, true}}, 2},
      {"every entry stale", {{2, true}, {1, true}, {3, true}}, 3},
  };
  for (const Case& c : cases) {
    auto prepare = [&] {
      std::vector<store::BbsRecord> records;
      for (std::size_t i = 0; i < c.entries.size(); ++i) {
        records.push_back(Entry("Board" + std::to_string(i), c.entries[i].first));
        if (c.entries[i].second) records.back().Verified = today - 90;
      }
      std::vector<std::string> comments;
      for (int k = 1; k <= c.blocks; ++k) comments.push_back("block " + std::to_string(k));
      Load(records, comments);
    };
    prepare();
    store::PurgeStaleEntries(30);
    std::string idx = home.Read("VELDRIX.IDX"), dat = home.Read("VELDRIX.DAT");
    prepare();
    int p = 1;
    while (p <= store::TheList().Count)
      if (store::TheList().Entries[p]->Verified <= today - 30)
        store::DeleteEntry(p);
      else
        ++p;
    EXPECT_EQ(idx, home.Read("VELDRIX.IDX")) << c.name;
    EXPECT_EQ(dat, home.Read("VELDRIX.DAT")) << c.name;
  }
}

}  // namespace
