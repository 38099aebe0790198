// The list operations the entry editor works through: a new entry opened
// and kept or dropped, and an abandoned edit put back.
#include <gtest/gtest.h>

#include "door/store/list_store.h"
#include "door/store/list_view.h"
#include "tests/store/store_fixture.h"

namespace {

using storetest::Entry;
using storetest::StoreTest;
using Names = std::vector<std::string>;

Names ViewNames() {
  const store::BbsList& list = store::TheList();
  Names names;
  for (int k = 1; k <= list.VisibleCount; ++k) names.push_back(list.Entries[list.View[k]]->Name.str());
  return names;
}

void SearchNames(const std::string& text) {
  store::ResetSearch(1);
  store::SetSearchText(text);
  store::ToggleView();
}

TEST_F(StoreTest, ANewEntryIsKeptOrDroppedAndShownAsTheViewAllows) {
  struct Case {
    const char* what;
    bool searching, keep;
    Names shown, shownAfterStop;
  };
  const Case cases[] = {
      {"kept in the full list", false, true, {"Net A", "Quiet", "Net D"}, {}},
      {"kept while searching", true, true, {"Net A"}, {"Net A", "Quiet", "Net D"}},
      {"dropped from the full list", false, false, {"Net A", "Quiet"}, {}},
      {"dropped while searching", true, false, {"Net A"}, {"Net A", "Quiet"}},
  };
  for (const Case& c : cases) {
    store::ResetSearch(1);
    Load({Entry("Net A", 1), Entry("Quiet")}, {"a comment"});
    store::ReadComment(1);
    if (c.searching) SearchNames("NET");

    const int position = store::OpenNewEntry(Entry("Net D"));
    ASSERT_EQ(position, 3) << c.what;
    EXPECT_EQ(store::TheList().Entries[3]->Name.str(), "Net D") << c.what;
    EXPECT_EQ(store::TheList().View[3], 3) << c.what;
    EXPECT_EQ(store::TheList().Comment.Lines[0].str(), "") << c.what << ": the comment is emptied";

    if (c.keep) {
      store::KeepNewEntry();
    } else {
      store::DropNewEntry();
      EXPECT_EQ(store::TheList().Entries[3].get(), nullptr) << c.what;
    }
    EXPECT_EQ(NamesInMemory().size(), c.keep ? 3u : 2u) << c.what;
    EXPECT_EQ(ViewNames(), c.shown) << c.what;
    EXPECT_EQ(NamesOnDisk(), (Names{"Net A", "Quiet"})) << c.what << ": nothing is written";
    if (c.searching) {
      store::ToggleView();
      EXPECT_EQ(ViewNames(), c.shownAfterStop) << c.what;
    }
  }
}

TEST_F(StoreTest, AFullListOpensNoNewEntry) {
  std::vector<store::BbsRecord> records;
  for (int i = 0; i < store::kMaxEntries; ++i) records.push_back(Entry("B" + std::to_string(i)));
  Load(records, {});
  EXPECT_EQ(store::OpenNewEntry(Entry("One Too Many")), 0);
  EXPECT_EQ(store::TheList().Count, store::kMaxEntries);
  EXPECT_EQ(store::TheList().Entries[store::kMaxEntries]->Name.str(), "B499");
}

TEST_F(StoreTest, AnAbandonedEditIsPutBackWithItsComment) {
  Load({Entry("Alpha", 1), Entry("Beta", 2)}, {"first", "second"});
  store::ReadComment(2);
  const store::BbsRecord saved = *store::TheList().Entries[2];
  const store::CommentBlock savedComment = store::TheList().Comment;

  store::TheList().Entries[2]->Name = "Changed";
  store::SetCommentLine(1, "typed");
  store::SetCommentLine(5, "last line");
  EXPECT_EQ(store::TheList().Comment.Lines[0].str(), "typed");
  EXPECT_EQ(store::TheList().Comment.Lines[4].str(), "last line");
  store::SetCommentLine(0, "nowhere");
  store::SetCommentLine(6, "nowhere");
  Names lines;
  for (const auto& line : store::TheList().Comment.Lines) lines.push_back(line.str());
  EXPECT_EQ(lines, (Names{"typed", "", "", "", "last line"})) << "a line outside 1..5 changes nothing";

  store::RestoreEntry(2, saved, savedComment);
  EXPECT_EQ(NamesInMemory(), (Names{"Alpha", "Beta"}));
  EXPECT_EQ(store::TheList().Comment.Lines[0].str(), "second");
  EXPECT_EQ(store::TheList().Comment.Lines[4].str(), "");
}

// Two boards on one block, as a delete killed half-way could leave them:
// a new comment for one goes into a block of its own, a verify leaves the
// block shared.
TEST_F(StoreTest, ABoardSharingItsBlockGetsABlockOfItsOwnForANewComment) {
  struct Case {
    const char* what;
    bool newComment;
    int commentNo;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {"a new comment", true, 3, {"alpha", "shared", "edited"}},
      {"a verify", false, 2, {"alpha", "shared"}},
  };
  for (const Case& c : cases) {
    Load({Entry("Alpha", 1), Entry("Beta", 2), Entry("Gamma", 2)}, {"alpha", "shared"});
    store::ReadComment(3);
    if (c.newComment) store::SetCommentLine(1, "edited");
    store::TheList().Entries[3]->Verified += 1;
    store::SaveEntry(3);

    EXPECT_EQ(BlocksOnDisk(), c.blocks) << c.what;
    std::vector<store::BbsRecord> records;
    ASSERT_EQ(store::ReadIdxRecords(store::IdxPath(), 10, records), 0);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].CommentNo, 2) << c.what << ": Beta keeps its comment";
    EXPECT_EQ(records[2].CommentNo, c.commentNo) << c.what;
    EXPECT_EQ(records[2].Verified, today + 1) << c.what;
  }
}

}  // namespace
