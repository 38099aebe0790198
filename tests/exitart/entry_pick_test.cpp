#include "tools/exitart/entry_pick.h"

#include <gtest/gtest.h>

#include <set>

#include "door/records/list_files.h"
#include "tests/support/scratch_dir.h"
#include "tools/exitart/random_pick.h"

namespace {

using namespace exitart;
using testsupport::ScratchDir;

void WriteList(const std::string& idx, int count) {
  for (int i = 1; i <= count; ++i) {
    store::BbsRecord r;
    r.Name = "Board " + std::to_string(i);
    ASSERT_EQ(store::WriteIdxRecord(idx, i, r), 0);
  }
}

TEST(EntryPick, DrawsNineDistinctNumbersInOrder) {
  for (int n : {10, 11, 25, 500}) {
    SeedRandom(static_cast<std::uint32_t>(n));
    std::set<int> all;
    for (int round = 0; round < 20; ++round) {
      std::vector<int> numbers = DrawRecordNumbers(n);
      ASSERT_EQ(numbers.size(), 9u);
      for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_GE(numbers[i], 1);
        EXPECT_LE(numbers[i], n);
        if (i > 0) {
          EXPECT_LT(numbers[i - 1], numbers[i]);
        }
        all.insert(numbers[i]);
      }
    }
    if (n <= 25) {
      EXPECT_EQ(all.size(), static_cast<std::size_t>(n)) << n;  // every record can come
    }
  }
}

TEST(EntryPick, ShortListFillsEntriesInFileOrderAndLeavesTheRestZero) {
  ScratchDir dir;
  WriteList(dir / "VELDRIX.IDX", 5);
  Entries entries;
  entries[7].Name = "stale";
  ASSERT_EQ(LoadEntries(dir / "VELDRIX.IDX", entries), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(entries[i].Name.str(), "Board " + std::to_string(i + 1));
  for (int i = 5; i < 9; ++i) {
    EXPECT_TRUE(entries[i].Name.empty());
    EXPECT_EQ(entries[i].Verified, 0);
    EXPECT_EQ(entries[i].Pay, 0);
  }
}

TEST(EntryPick, LongListGivesNineDifferentRecordsInFileOrder) {
  ScratchDir dir;
  WriteList(dir / "VELDRIX.IDX", 30);
  SeedRandom(99);
  Entries entries;
  ASSERT_EQ(LoadEntries(dir / "VELDRIX.IDX", entries), 0);
  int previous = 0;
  for (const store::BbsRecord& r : entries) {
    int number = std::stoi(r.Name.str().substr(6));
    EXPECT_GT(number, previous);
    EXPECT_LE(number, 30);
    previous = number;
  }
}

}  // namespace
