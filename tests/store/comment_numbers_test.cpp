// Comment block numbers that point past VELDRIX.DAT, and blocks that no
// entry names: what a cut-short comment file, a kill at the wrong moment or
// a refused save leaves, and how the list recovers from each.
#include <gtest/gtest.h>

#include <set>

#include "door/store/list_delete.h"
#include "door/store/store_start.h"
#include "tests/store/store_fixture.h"

namespace {

using storetest::Entry;
using storetest::StoreTest;
using Names = std::vector<std::string>;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Ten boards, each naming its own block, with VELDRIX.DAT cut to three: a
// new board once got block 4, which Board 04 still named, and every later
// save handed a comment to another board.
TEST_F(StoreTest, NumbersBeyondACutShortCommentFileNameNothingAndAreNeverHandedOutTwice) {
  std::vector<store::BbsRecord> records;
  Names comments;
  for (int n = 1; n <= 10; ++n) {
    records.push_back(Entry("Board " + std::to_string(n), n));
    if (n <= 3) comments.push_back("board " + std::to_string(n));
  }
  Load(records, comments);
  for (int n = 4; n <= 10; ++n) EXPECT_EQ(store::TheList().Entries[n]->CommentNo, 0) << n;
  std::vector<store::BbsRecord> onDisk;
  ASSERT_EQ(store::ReadIdxRecords(store::IdxPath(), 100, onDisk), 0);
  for (int n = 4; n <= 10; ++n) EXPECT_EQ(onDisk[n - 1].CommentNo, 0) << "on disk " << n;

  // A new board, then edits of boards with and without a block.
  ASSERT_TRUE(store::AppendEntry(Entry("New Board")));
  store::TheList().Comment = storetest::Comment("new board");
  store::SaveEntry(11);
  for (int n : {4, 3, 5}) {
    store::ReadComment(n);
    store::TheList().Entries[n]->Verified += 1;
    store::TheList().Comment = storetest::Comment("board " + std::to_string(n) + ", edited");
    store::SaveEntry(n);
  }
  store::LoadList();  // the next session
  std::set<int> numbers;
  for (int i = 1; i <= store::TheList().Count; ++i) {
    const store::BbsRecord& entry = *store::TheList().Entries[i];
    if (entry.CommentNo != 0) {
      EXPECT_TRUE(numbers.insert(entry.CommentNo).second) << entry.Name.str();
    }
  }
  EXPECT_EQ(CommentsInList(), (Names{"board 1", "board 2", "board 3, edited", "board 4, edited",
                                     "board 5, edited", "", "", "", "", "", "new board"}));
}

// The viewer's delete of B from [a, b, g, unnamed] left all four blocks:
// an unnamed last block stopped the compaction.
TEST_F(StoreTest, AnUnnamedBlockAtTheEndDoesNotStopADeletesCompaction) {
  struct Case {
    const char* what;
    Names blocks;
    int position;  // deleted
    Names blocksAfter, commentsAfter;
  } cases[] = {
      {"one unnamed block after the last", {"a", "b", "g", "unnamed"}, 2, {"a", "g"}, {"a", "g"}},
      {"two unnamed blocks after the last", {"a", "b", "g", "unnamed", "unnamed"}, 2, {"a", "g"}, {"a", "g"}},
      {"the deleted block is the last named", {"a", "b", "g", "unnamed"}, 3, {"a", "b"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load({Entry("A", 1), Entry("B", 2), Entry("G", 3)}, c.blocks);
    store::DeleteEntry(c.position);
    EXPECT_EQ(BlocksOnDisk(), c.blocksAfter);
    store::LoadList();
    EXPECT_EQ(CommentsInList(), c.commentsAfter);
  }
}

// The start-up drops every block no entry names, wherever it lies, and each
// board keeps its own comment.
TEST_F(StoreTest, TheStartUpDropsEveryBlockThatNoEntryNames) {
  struct Case {
    const char* what;
    std::vector<store::BbsRecord> records;
    Names blocks, blocksAfter;
  } cases[] = {
      {"none unnamed", {Entry("A", 2), Entry("B", 1)}, {"b", "a"}, {"b", "a"}},
      {"one at the end", {Entry("A", 1), Entry("B", 2)}, {"a", "b", "unnamed"}, {"a", "b"}},
      {"one in the middle", {Entry("A", 1), Entry("B", 3)}, {"a", "unnamed", "b"}, {"a", "b"}},
      {"three, as a killed purge left them",
       {Entry("A", 5), Entry("B", 0), Entry("C", 2)},
       {"unnamed", "c", "unnamed", "unnamed", "a"},
       {"a", "c"}},
      {"every block", {Entry("A", 0)}, {"unnamed", "unnamed"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.records, c.blocks);
    store::DropUnnamedBlocks();
    EXPECT_EQ(BlocksOnDisk(), c.blocksAfter);
    store::LoadList();
    for (int i = 1; i <= store::TheList().Count; ++i) {
      store::ReadComment(i);
      const std::string name = store::TheList().Entries[i]->Name.str();
      const std::string comment = store::TheList().Comment.Lines[0].str();
      if (store::TheList().Entries[i]->CommentNo != 0) {
        EXPECT_EQ(comment, Lower(name));
      }
    }
  }
}

}  // namespace
