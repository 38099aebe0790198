#include "door/store/store_start.h"

#include <gtest/gtest.h>

#include "door/store/list_delete.h"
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
  EXPECT_EQ(store::PurgeStaleEntries(30), (Names{"Stale1", "Stale2"}));
  EXPECT_EQ(NamesInMemory(), (Names{"Fresh", "Kept"}));
  EXPECT_EQ(NamesOnDisk(), (Names{"Fresh", "Kept"}));
  EXPECT_TRUE(BlocksOnDisk().empty());
  EXPECT_NE(Log().find("MAINTENANCE: Deleting BBS \"Stale1\"."), std::string::npos);
  EXPECT_NE(Log().find("MAINTENANCE: Deleting BBS \"Stale2\"."), std::string::npos);
  EXPECT_NE(Log().find("BBS \"Stale2\" deleted."), std::string::npos);
}

TEST_F(StoreTest, PurgeOffKeepsEverything) {
  store::BbsRecord old = Entry("Ancient");
  old.Verified = today - 4000;
  Load({old}, {});
  EXPECT_TRUE(store::PurgeStaleEntries(0).empty());
  EXPECT_EQ(NamesInMemory(), (Names{"Ancient"}));
}

TEST_F(StoreTest, PhoneWidthFollowsTheMask) {
  EXPECT_EQ(store::PhoneWidthFor(""), 14);
  EXPECT_EQ(store::PhoneWidthFor("###-####"), 12);
  EXPECT_EQ(store::PhoneWidthFor("(###) ###-####"), 14);
  EXPECT_EQ(store::PhoneWidthFor("#############"), 13);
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
