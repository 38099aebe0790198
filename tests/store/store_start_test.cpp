#include "door/store/store_start.h"

#include <gtest/gtest.h>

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
