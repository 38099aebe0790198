// Every kill point of a delete, a purge, the start-up's drop of unnamed
// comment blocks, the exit rewrite and a save: a child process runs the
// operation and is killed just before its n-th file operation, for n = 1,
// 2, ... until the operation finishes unkilled. After each kill the files
// must hold the old list or the new one (an unnamed comment block is
// allowed), with no record twice, no block named twice and every comment
// with its own board; and after the next session's start-up and a save,
// every block is named by exactly one board.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "door/store/list_delete.h"
#include "door/store/list_sort.h"
#include "door/store/store_start.h"
#include "platform/dos_file.h"
#include "tests/store/store_fixture.h"

namespace {

using storetest::Entry;
using storetest::StoreTest;
using Names = std::set<std::string>;

// Each board's comment is its name in lower case.
std::string CommentOf(const std::string& name) {
  std::string text = name;
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Sweep {
  std::string name;
  std::vector<store::BbsRecord> records;  // CommentNo k owns block k
  int blocks;
  std::function<void()> operation;
  Names before, after;
  std::map<std::string, std::string> newComment = {};  // a board whose comment alone changes
  int saved = 0;  // the list position a save writes
};

class KillSweepTest : public StoreTest {
 protected:
  void Prepare(const Sweep& s) {
    for (const char* file : {"VELDRIX.IDX", "VELDRIX.DAT", "VELDRIX.LOG"})
      std::remove((home / file).c_str());
    std::vector<std::string> comments(static_cast<std::size_t>(s.blocks), "unnamed");
    for (const auto& r : s.records)
      if (r.CommentNo != 0) comments[r.CommentNo - 1] = CommentOf(r.Name.str());
    Load(s.records, comments);
  }

  // True when the operation was killed (false: it ran to its end).
  bool RunKilledAt(const Sweep& s, long n) {
    pid_t child = ::fork();
    if (child == 0) {
      platform::KillAtFileOperation(n);
      s.operation();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << s.name << " at " << n;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // The invariants of the files as the next session reads them.
  void CheckFiles(const Sweep& s, const std::string& when) {
    std::vector<store::BbsRecord> records;
    ASSERT_EQ(store::ReadIdxRecords(store::IdxPath(), 1000, records), 0) << when;
    int blocks = 0;
    ASSERT_EQ(store::DatBlockCount(store::DatPath(), blocks), 0) << when;
    Names names;
    std::set<int> numbers;
    for (const auto& r : records) {
      EXPECT_TRUE(names.insert(r.Name.str()).second) << when << ": " << r.Name.str() << " twice";
      if (r.CommentNo == 0) continue;
      EXPECT_TRUE(numbers.insert(r.CommentNo).second) << when << ": block " << r.CommentNo << " named twice";
      ASSERT_LE(r.CommentNo, blocks) << when << ": " << r.Name.str() << " lost its comment";
      store::CommentBlock block;
      ASSERT_EQ(store::ReadDatBlock(store::DatPath(), r.CommentNo, block), 0);
      const std::string line = block.Lines[0].str();
      auto changed = s.newComment.find(r.Name.str());
      if (changed == s.newComment.end() || line != changed->second) {
        EXPECT_EQ(line, CommentOf(r.Name.str())) << when << ": " << r.Name.str();
      }
    }
    if (when.find("saved") == std::string::npos) {
      EXPECT_TRUE(names == s.before || names == s.after) << when << ": neither the old nor the new list";
    } else {
      EXPECT_EQ(static_cast<int>(numbers.size()), blocks) << when << ": a block no board names survived";
    }
  }

  // Runs the sweep; returns the number of kill points.
  long SweepAll(Sweep s) {
    long n = 1;
    for (;; ++n) {
      Prepare(s);
      bool killed = RunKilledAt(s, n);
      std::string when = s.name + ", killed at file operation " + std::to_string(n);
      CheckFiles(s, killed ? when : s.name + " unkilled");
      // The next session starts (the list loaded, the unnamed blocks
      // dropped) and adds a board with a comment.
      store::LoadList();
      store::DropUnnamedBlocks();
      for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << when << ": " << entry.path() << " left behind";
      store::BbsRecord added = Entry("Added");
      EXPECT_TRUE(store::AppendEntry(added));
      store::TheList().Comment = storetest::Comment("added");
      store::SaveEntry(store::TheList().Count);
      s.before.insert("Added");
      s.after.insert("Added");
      CheckFiles(s, when + ", then saved");
      s.before.erase("Added");
      s.after.erase("Added");
      if (!killed || HasFailure()) break;
    }
    return n - 1;
  }
};

TEST_F(KillSweepTest, EveryKillPointOfADeleteLeavesAWholeList) {
  // B's block is in the middle: the last block's owner (D) is renumbered.
  std::vector<store::BbsRecord> records = {Entry("A", 3), Entry("B", 2), Entry("C", 0),
                                           Entry("D", 5), Entry("E", 1), Entry("F", 4)};
  Names all = {"A", "B", "C", "D", "E", "F"};
  struct Case {
    const char* name;
    int position;
  } cases[] = {{"delete of a middle block", 2},
               {"delete of the last block", 4},
               {"delete of an entry without a block", 3},
               {"delete of the last entry", 6}};
  for (const Case& c : cases) {
    Names after = all;
    after.erase(records[c.position - 1].Name.str());
    long points = SweepAll({c.name, records, 5, [p = c.position] { store::DeleteEntry(p); }, all, after});
    EXPECT_GT(points, 4) << c.name;
    std::printf("%s: %ld kill points\n", c.name, points);
  }
}

TEST_F(KillSweepTest, EveryKillPointOfAPurgeLeavesAWholeList) {
  std::vector<store::BbsRecord> records = {Entry("A", 1), Entry("B", 6), Entry("C", 2), Entry("D", 0),
                                           Entry("E", 3), Entry("F", 5), Entry("G", 4)};
  for (int p : {0, 2, 3, 5}) records[p].Verified = today - 60;  // A, C, D, F
  long points = SweepAll({"purge", records, 6, [] { store::PurgeStaleEntries(30); },
                          {"A", "B", "C", "D", "E", "F", "G"}, {"B", "E", "G"}});
  EXPECT_GT(points, 4);
  std::printf("purge: %ld kill points\n", points);
}

// Blocks no board names at the start, in the middle and at the end.
TEST_F(KillSweepTest, EveryKillPointOfTheStartUpsDropOfUnnamedBlocksLeavesAWholeList) {
  std::vector<store::BbsRecord> records = {Entry("A", 7), Entry("B", 2), Entry("C", 0), Entry("D", 5),
                                           Entry("E", 4)};
  Names all = {"A", "B", "C", "D", "E"};
  long points = SweepAll({"drop of unnamed blocks", records, 8, [] { store::DropUnnamedBlocks(); }, all, all});
  EXPECT_GT(points, 4);
  std::printf("drop of unnamed blocks: %ld kill points\n", points);
}

TEST_F(KillSweepTest, EveryKillPointOfTheExitRewriteLeavesAWholeList) {
  std::vector<store::BbsRecord> records = {Entry("Zeta", 1), Entry("alpha", 3), Entry("Beta", 2)};
  Names all = {"Zeta", "alpha", "Beta"};
  long points = SweepAll({"exit rewrite", records, 3,
                          [] {
                            store::TheList().NeedsSort = true;
                            store::SortList();
                          },
                          all, all});
  EXPECT_GT(points, 2);
  std::printf("exit rewrite: %ld kill points\n", points);
}

// The saves an edit, a verify and an add make: entry 2 (B, block 2) and
// entry 3 (C, no block yet) of A B C D, and a new entry E.
std::vector<Sweep> SaveSweeps() {
  std::vector<store::BbsRecord> records = {Entry("A", 1), Entry("B", 2), Entry("C", 0), Entry("D", 3)};
  Names all = {"A", "B", "C", "D"};
  auto edit = [](int i, const std::string& name, const std::string& comment) {
    return [=] {
      store::TheList().Entries[i]->Name = name;
      store::TheList().Comment = storetest::Comment(comment);
      store::SaveEntry(i);
    };
  };
  return {
      {"save of a new name and comment", records, 3, edit(2, "B2", "b2"), all, {"A", "B2", "C", "D"}, {}, 2},
      {"save of a new comment alone", records, 3, edit(2, "B", "b, edited"), all, all, {{"B", "b, edited"}}, 2},
      {"save of a verify", records, 3,
       [] {
         store::ReadComment(2);
         store::TheList().Entries[2]->Verified += 1;
         store::SaveEntry(2);
       },
       all, all, {}, 2},
      {"save of an entry's first comment", records, 3, edit(3, "C2", "c2"), all, {"A", "B", "C2", "D"}, {}, 3},
      {"save of a new entry", records, 3,
       [] {
         store::AppendEntry(Entry("E"));
         store::TheList().Comment = storetest::Comment("e");
         store::SaveEntry(5);
       },
       all, {"A", "B", "C", "D", "E"}, {}, 5},
  };
}

TEST_F(KillSweepTest, EveryKillPointOfASaveLeavesTheOldEntryOrTheNewOne) {
  for (const Sweep& s : SaveSweeps()) {
    long points = SweepAll(s);
    EXPECT_GE(points, 2) << s.name;
    std::printf("%s: %ld kill points\n", s.name.c_str(), points);
  }
}

// However the writes are ordered, a save ends with the files exactly as
// writing the comment block and then the record in place leaves them.
TEST_F(KillSweepTest, ASaveEndsByteForByteAsTheTwoWritesInPlace) {
  for (const Sweep& s : SaveSweeps()) {
    Prepare(s);
    s.operation();
    const std::string idx = home.Read("VELDRIX.IDX"), dat = home.Read("VELDRIX.DAT");
    const store::BbsRecord entry = *store::TheList().Entries[s.saved];
    const store::CommentBlock comment = store::TheList().Comment;

    Prepare(s);
    ASSERT_EQ(store::WriteDatBlock(store::DatPath(), entry.CommentNo, comment), 0);
    ASSERT_EQ(store::WriteIdxRecord(store::IdxPath(), s.saved, entry), 0);
    EXPECT_EQ(idx, home.Read("VELDRIX.IDX")) << s.name;
    EXPECT_EQ(dat, home.Read("VELDRIX.DAT")) << s.name;
  }
}

}  // namespace
