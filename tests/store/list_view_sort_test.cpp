#include <gtest/gtest.h>

#include "door/store/list_sort.h"
#include "door/store/list_view.h"
#include "tests/store/store_fixture.h"

namespace {

using storetest::Entry;
using storetest::StoreTest;
using Names = std::vector<std::string>;

TEST_F(StoreTest, SortOrdersByNameAndKeepsPrefixesAndTies) {
  struct Case {
    Names in, out;
  };
  const Case cases[] = {
      {{"Zeta", "alpha", "Beta"}, {"alpha", "Beta", "Zeta"}},
      {{"ABC", "AB"}, {"ABC", "AB"}},         // a prefix is not moved
      {{"AB", "ABC"}, {"AB", "ABC"}},
      {{"beta", "BETA", "Beta"}, {"beta", "BETA", "Beta"}},  // ties keep their order
      {{"C", "B", "A", "B"}, {"A", "B", "B", "C"}},
      {{"Net B", "Net A", "Nest"}, {"Nest", "Net A", "Net B"}},
      {{"\x81" "ber", "Zed"}, {"Zed", "\x81" "ber"}},  // bytes above 127 sort after letters
      {{""}, {""}},
  };
  for (const Case& c : cases) {
    std::vector<store::BbsRecord> records;
    for (const auto& name : c.in) records.push_back(Entry(name));
    Load(records, {});
    store::TheList().NeedsSort = true;
    store::SortList();
    EXPECT_EQ(NamesInMemory(), c.out);
    EXPECT_EQ(NamesOnDisk(), c.out);
    EXPECT_FALSE(store::TheList().NeedsSort);
  }
}

TEST_F(StoreTest, SortLeavesTheViewAlone) {
  Load({Entry("B"), Entry("A")}, {});
  store::TheList().View[1] = 2;
  store::SortList();
  EXPECT_EQ(store::TheList().View[1], 2);
}

TEST_F(StoreTest, TextSearchLooksOnlyAtTheChosenFields) {
  store::BbsRecord harbour = Entry("Harbour Net BBS");
  store::BbsRecord networked = Entry("Quiet Place");
  networked.Networks = "FidoNet";
  store::BbsRecord soft = Entry("Soft");
  soft.Software = "netmail";
  store::BbsRecord sysop = Entry("Sysop");
  sysop.SysOp = "Annette";
  Load({harbour, networked, soft, sysop}, {});
  struct Case {
    int fields;
    Names matches;
  };
  const Case cases[] = {
      {1, {"Harbour Net BBS"}},
      {1 | 8, {"Harbour Net BBS", "Soft"}},
      {16, {"Sysop"}},
      {31, {"Harbour Net BBS", "Soft", "Sysop"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    store::TheStore().SearchText = "NET";
    store::TheStore().SearchFields = static_cast<std::uint8_t>(c.fields);
    store::ToggleView();
    ASSERT_TRUE(store::TheList().SearchMode);
    Names got;
    for (int k = 1; k <= store::TheList().VisibleCount; ++k)
      got.push_back(store::TheList().Entries[store::TheList().View[k]]->Name.str());
    EXPECT_EQ(got, c.matches) << c.fields;
    store::ToggleView();
    EXPECT_FALSE(store::TheList().SearchMode);
    EXPECT_EQ(store::TheList().VisibleCount, 4);
  }
}

TEST_F(StoreTest, DateSearchTakesEntriesCreatedWithinTheDays) {
  store::BbsRecord old = Entry("Old"), edge = Entry("Edge"), fresh = Entry("Fresh");
  old.Created = today - 8;
  edge.Created = today - 7;
  Load({old, edge, fresh}, {});
  store::TheStore().DaysBack = 7;
  store::TheStore().SearchText = "ZZZ";  // not used by a date search
  store::ToggleView();
  EXPECT_EQ(store::TheList().VisibleCount, 2);
  EXPECT_EQ(store::TheList().View[1], 2);
  EXPECT_EQ(store::TheList().View[2], 3);
}

}  // namespace
