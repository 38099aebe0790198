#include "tools/upgrade/upgrade04.h"

#include <gtest/gtest.h>

#include "door/records/bbs_record.h"
#include "door/records/byte_fields.h"
#include "platform/console.h"
#include "platform/plain_terminal.h"
#include "tests/support/console_rows.h"
#include "tests/support/scratch_dir.h"
#include "tools/frame/colour_writer.h"
#include "tools/frame/tool_run.h"

namespace {

using testsupport::ChangeDir;
using testsupport::ScratchDir;
using testsupport::ConsoleRows;

std::string Idx(const std::vector<int>& numbers) {
  std::string bytes;
  int n = 0;
  for (int c : numbers) {
    store::BbsRecord r;
    r.Name = "Board " + std::to_string(++n);
    r.CommentNo = static_cast<std::uint16_t>(c);
    store::RecordBytes b = store::EncodeRecord(r);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

std::string Dat(int blocks) {
  std::string bytes;
  for (int b = 1; b <= blocks; ++b) {
    std::string block(375, '\0');
    block[0] = 1;
    block[1] = static_cast<char>('0' + b);
    bytes += block;
  }
  return bytes;
}

std::vector<int> CommentNumbers(const std::string& idx) {
  std::vector<int> numbers;
  for (std::size_t at = 0; at + 226 <= idx.size(); at += 226)
    numbers.push_back(store::ReadU16(reinterpret_cast<const std::uint8_t*>(idx.data()) + at + 178));
  return numbers;
}

class Upgrade04 : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ConsoleReset();
    platform::PlainTerminalReset();
    exitart::ColourWriterReset();
  }
  int Run() { return exitart::RunToolBody([] { return upgrade::RunUpgrade04(); }); }

  ScratchDir dir_;
  ChangeDir here_{dir_.path()};
};

struct RepairCase {
  const char* name;
  std::vector<int> numbers;
  int blocks;
  std::vector<int> expected;
  int blocksAfter;
};

TEST_F(Upgrade04, RepairsCommentNumbers) {
  const RepairCase cases[] = {
      {"shared block", {1, 1, 2}, 2, {1, 3, 2}, 3},
      {"beyond the file and missing", {5, 0, 2}, 2, {1, 3, 2}, 3},
      {"no blocks at all", {0, 0, 0}, 0, {1, 2, 3}, 3},
      {"unclaimed block reused", {3, 3}, 3, {3, 1}, 3},
      {"more blocks than records", {0, 4}, 5, {1, 4}, 5},
      {"already consistent", {2, 3, 1}, 3, {2, 3, 1}, 3},
  };
  for (const RepairCase& c : cases) {
    dir_.Write("VELDRIX.IDX", Idx(c.numbers));
    dir_.Write("VELDRIX.DAT", Dat(c.blocks));
    EXPECT_EQ(Run(), 0) << c.name;
    std::string idx = dir_.Read("VELDRIX.IDX");
    EXPECT_EQ(CommentNumbers(idx), c.expected) << c.name;
    std::string dat = dir_.Read("VELDRIX.DAT");
    EXPECT_EQ(dat.size(), 375u * static_cast<std::size_t>(c.blocksAfter)) << c.name;
    EXPECT_EQ(dat.substr(0, 375u * static_cast<std::size_t>(c.blocks)), Dat(c.blocks)) << c.name;
    EXPECT_EQ(dat.find_first_not_of('\0', 375u * static_cast<std::size_t>(c.blocks)),
              std::string::npos) << c.name << ": new blocks are empty";
    // Nothing but the numbers changes.
    std::string original = Idx(c.numbers);
    for (std::size_t r = 0; r < c.numbers.size(); ++r) {
      idx[226 * r + 178] = original[226 * r + 178];
      idx[226 * r + 179] = original[226 * r + 179];
    }
    EXPECT_EQ(idx, original) << c.name;
  }
}

TEST_F(Upgrade04, ConsistentListIsLeftByteForByte) {
  std::string idx = Idx({1, 2}) + std::string(100, '\x7F');  // a truncated record too
  dir_.Write("VELDRIX.IDX", idx);
  dir_.Write("VELDRIX.DAT", Dat(2));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dir_.Read("VELDRIX.IDX"), idx);
  EXPECT_EQ(dir_.Read("VELDRIX.DAT"), Dat(2));
  std::vector<std::string> screen = ConsoleRows();
  std::vector<std::string> expected = {"Veldrix Upgrade Program v0.03\xE1 => v0.04\xE1", "",
                                       "Fixing Veldrix data files...", "Done!"};
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(Run(), 0);  // a second run is harmless
  EXPECT_EQ(dir_.Read("VELDRIX.IDX"), idx);
}

TEST_F(Upgrade04, EmptyListLeavesFilesAndMissingDatIsCreated) {
  dir_.Write("VELDRIX.IDX", "");
  dir_.Write("VELDRIX.DAT", Dat(2));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dir_.Read("VELDRIX.DAT"), Dat(2));
  std::remove((dir_ / "VELDRIX.DAT").c_str());
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(dir_.Exists("VELDRIX.DAT"));
  EXPECT_EQ(dir_.Read("VELDRIX.DAT"), "");
}

TEST_F(Upgrade04, PartialLastBlockIsCompletedNotShifted) {
  dir_.Write("VELDRIX.IDX", Idx({1, 0}));
  dir_.Write("VELDRIX.DAT", Dat(1) + "junk");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(CommentNumbers(dir_.Read("VELDRIX.IDX")), (std::vector<int>{1, 2}));
  EXPECT_EQ(dir_.Read("VELDRIX.DAT"), Dat(1) + std::string(375, '\0'));
}

TEST_F(Upgrade04, CommentFileThatCannotBeOpenedIsAFaultNotAnEmptyFile) {
  dir_.Write("VELDRIX.IDX", Idx({0, 0}));
  dir_.MakeDir("VELDRIX.DAT");  // opening it is refused
  EXPECT_EQ(Run(), 5);
  EXPECT_EQ(dir_.Read("VELDRIX.IDX"), Idx({0, 0}));
  EXPECT_EQ(ConsoleRows().back(), "Runtime error 5 at VELDRIX.DAT.");
}

TEST_F(Upgrade04, MissingListEndsWithCodeOneAndCreatesNothing) {
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ConsoleRows().back(), "VELDRIX.IDX not found!");
  EXPECT_FALSE(dir_.Exists("VELDRIX.DAT"));
}

TEST(Upgrade04Repair, ListsBeyondFourHundredAreRepairedToo) {
  std::vector<std::uint16_t> numbers(450, 7);
  std::vector<std::uint16_t> repaired = upgrade::RepairCommentNumbers(numbers, 420);
  EXPECT_EQ(repaired[0], 7);
  std::vector<std::uint16_t> sorted = repaired;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], i + 1);
}

}  // namespace
