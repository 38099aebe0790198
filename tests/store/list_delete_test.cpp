#include "door/store/list_delete.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/records/hex_id.h"
#include "door/store/list_view.h"
#include "tests/store/store_fixture.h"

namespace {

using storetest::Entry;
using storetest::StoreTest;
using Names = std::vector<std::string>;

TEST_F(StoreTest, DeletingTheOwnerOfTheLastBlockShortensTheCommentFile) {
  Load({Entry("A", 1), Entry("B", 2), Entry("C", 3)}, {"a", "b", "c"});
  store::DeleteEntry(3);
  EXPECT_EQ(NamesOnDisk(), (Names{"A", "B"}));
  EXPECT_EQ(BlocksOnDisk(), (Names{"a", "b"}));
  EXPECT_EQ(home.Size("VELDRIX.DAT"), 2u * store::kCommentBytes);
  EXPECT_NE(Log().find("BBS \"C\" deleted."), std::string::npos);
}

TEST_F(StoreTest, DeletingAMiddleBlockMovesTheLastBlockAndRenumbersItsOwner) {
  // Block order differs from list order: C owns the last block.
  Load({Entry("A", 2), Entry("B", 1), Entry("C", 3), Entry("D", 0)}, {"b", "a", "c"});
  store::DeleteEntry(2);  // B, block 1
  EXPECT_EQ(NamesInMemory(), (Names{"A", "C", "D"}));
  EXPECT_EQ(store::TheList().Entries[2]->CommentNo, 1);
  EXPECT_EQ(BlocksOnDisk(), (Names{"c", "a"}));
  EXPECT_EQ(NamesOnDisk(), (Names{"A", "C", "D"}));
  store::LoadList();  // what the next node reads
  EXPECT_EQ(store::TheList().Entries[2]->CommentNo, 1);
  EXPECT_EQ(CommentsInList(), (Names{"a", "c", ""}));
  EXPECT_EQ(store::TheList().VisibleCount, 3);
}

// Two boards on one block, as a delete killed half-way could leave them.
TEST_F(StoreTest, DeletingKeepsTheCommentOfABoardThatSharedABlock) {
  struct Case {
    const char* what;
    std::vector<store::BbsRecord> records;
    Names blocks, blocksAfter, commentsAfter;
  };
  const Case cases[] = {
      {"the deleted board shares its block",
       {Entry("A", 1), Entry("B", 2), Entry("C", 2), Entry("D", 3)},
       {"a", "shared", "d"},
       {"a", "shared", "d"},
       {"a", "shared", "d"}},
      {"two boards share the last block",
       {Entry("A", 1), Entry("B", 2), Entry("C", 3), Entry("D", 3)},
       {"a", "b", "shared"},
       {"a", "shared"},
       {"a", "shared", "shared"}},
  };
  for (const Case& c : cases) {
    Load(c.records, c.blocks);
    store::DeleteEntry(2);
    EXPECT_EQ(NamesOnDisk(), (Names{"A", "C", "D"})) << c.what;
    EXPECT_EQ(BlocksOnDisk(), c.blocksAfter) << c.what;
    store::LoadList();
    EXPECT_EQ(CommentsInList(), c.commentsAfter) << c.what;
  }
}

TEST_F(StoreTest, DeletingAnEntryWithoutABlockLeavesTheCommentFile) {
  Load({Entry("A", 1), Entry("B", 0), Entry("C", 9)}, {"a"});
  store::DeleteEntry(2);
  store::DeleteEntry(2);  // C's number points past the file
  EXPECT_EQ(BlocksOnDisk(), (Names{"a"}));
  EXPECT_EQ(NamesOnDisk(), (Names{"A"}));
}

TEST_F(StoreTest, SharedAdvertisementGoesWithItsLastEntry) {
  std::filesystem::create_directory(home / "DATA");
  const std::string shared = "DATA/" + store::HexId(0xABCD) + ".DAT";
  const std::string own = "DATA/" + store::HexId(0x1234) + ".DAT";
  home.Write(shared, "ad");
  home.Write(own, "ad");
  Load({Entry("A", 0, 0xABCD), Entry("B", 0, 0xABCD), Entry("C", 0, 0x1234)}, {});
  store::DeleteEntry(1);
  EXPECT_TRUE(home.Exists(shared));
  store::DeleteEntry(1);
  EXPECT_FALSE(home.Exists(shared));
  // A missing file is no error.
  home.Write(own, "");
  std::filesystem::remove(home / own);
  store::DeleteEntry(1);
  EXPECT_EQ(store::TheList().Count, 3);  // the default list
}

TEST_F(StoreTest, DeletingTheOnlyEntryLeavesTheDefaultList) {
  Load({Entry("Lonely", 1)}, {"x"});
  store::DeleteEntry(1);
  EXPECT_EQ(store::TheList().Count, 3);
  EXPECT_EQ(NamesOnDisk(), NamesInMemory());
  EXPECT_EQ(BlocksOnDisk().size(), 3u);
  EXPECT_EQ(store::TheList().Entries[1]->CommentNo, 1);
}

class SearchDeleteTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Load({Entry("Net One"), Entry("Other"), Entry("Net Two"), Entry("Net Three")}, {});
    store::TheStore().SearchText = "NET";
    store::TheStore().SearchFields = 1;
    store::ToggleView();
  }
  Names ViewNames() {
    Names names;
    for (int k = 1; k <= store::TheList().VisibleCount; ++k)
      names.push_back(store::TheList().Entries[store::TheList().View[k]]->Name.str());
    return names;
  }
};

TEST_F(SearchDeleteTest, DeletingAMatchClosesItsLineAndRenumbersLaterPositions) {
  ASSERT_EQ(ViewNames(), (Names{"Net One", "Net Two", "Net Three"}));
  store::DeleteEntry(3);  // Net Two, the second match
  EXPECT_TRUE(store::TheList().SearchMode);
  EXPECT_EQ(ViewNames(), (Names{"Net One", "Net Three"}));
  EXPECT_EQ(store::TheList().View[2], 3);
}

TEST_F(SearchDeleteTest, DeletingAnEntryOutsideTheViewKeepsEveryLine) {
  store::DeleteEntry(2);  // Other
  EXPECT_EQ(ViewNames(), (Names{"Net One", "Net Two", "Net Three"}));
}

TEST_F(SearchDeleteTest, AnEmptiedViewReturnsToTheFullListAndSaysSo) {
  EXPECT_FALSE(store::DeleteEntry(1).SearchViewEmptied);
  EXPECT_FALSE(store::DeleteEntry(2).SearchViewEmptied);
  store::DeleteOutcome last = store::DeleteEntry(2);
  EXPECT_TRUE(last.Deleted);
  EXPECT_TRUE(last.SearchViewEmptied);
  EXPECT_FALSE(store::TheList().SearchMode);
  EXPECT_EQ(ViewNames(), (Names{"Other"}));
  EXPECT_FALSE(store::DeleteEntry(5).Deleted);
}

TEST_F(SearchDeleteTest, FullListDeleteKeepsTheIdentityView) {
  store::ToggleView();
  store::DeleteEntry(2);
  EXPECT_EQ(store::TheList().VisibleCount, 3);
  EXPECT_EQ(ViewNames(), (Names{"Net One", "Net Two", "Net Three"}));
}

}  // namespace
