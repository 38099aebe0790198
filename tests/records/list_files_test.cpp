#include "door/records/list_files.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace {

using namespace store;
using testsupport::ScratchDir;

BbsRecord Named(const std::string& name) {
  BbsRecord r;
  r.Name = name;
  return r;
}

TEST(ListFiles, RecordsLiveAtTheirPositions) {
  ScratchDir dir;
  std::string idx = dir / kIdxName;
  ASSERT_EQ(WriteIdxRecord(idx, 1, Named("One")), 0);  // creates the file
  ASSERT_EQ(WriteIdxRecord(idx, 2, Named("Two")), 0);
  ASSERT_EQ(WriteIdxRecord(idx, 3, Named("Three")), 0);
  ASSERT_EQ(WriteIdxRecord(idx, 2, Named("Second")), 0);
  EXPECT_EQ(dir.Read(kIdxName).size(), 3u * 226);
  EXPECT_EQ(dir.Read(kIdxName)[226 + 1], 'S');
  BbsRecord r;
  ASSERT_EQ(ReadIdxRecord(idx, 3, r), 0);
  EXPECT_EQ(r.Name.str(), "Three");
  EXPECT_NE(ReadIdxRecord(idx, 4, r), 0);  // past the end
  ASSERT_EQ(TruncateIdx(idx, 1), 0);
  int count = -1;
  ASSERT_EQ(IdxRecordCount(idx, count), 0);
  EXPECT_EQ(count, 1);
}

TEST(ListFiles, ATornLastRecordIsIgnored) {
  ScratchDir dir;
  std::string idx = dir / kIdxName;
  WriteIdxRecord(idx, 1, Named("Whole"));
  dir.Write(kIdxName, dir.Read(kIdxName) + std::string(100, 'x'));
  int count = 0;
  IdxRecordCount(idx, count);
  EXPECT_EQ(count, 1);
  std::vector<BbsRecord> records;
  ASSERT_EQ(ReadIdxRecords(idx, kMaxEntries, records), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Name.str(), "Whole");
}

TEST(ListFiles, LoadingStopsAtTheLimit) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 1; i <= 600; ++i) {
    RecordBytes b = EncodeRecord(Named("Board " + std::to_string(i)));
    bytes.append(b.begin(), b.end());
  }
  dir.Write(kIdxName, bytes);
  std::vector<BbsRecord> records;
  ASSERT_EQ(ReadIdxRecords(dir / kIdxName, kMaxEntries, records), 0);
  ASSERT_EQ(records.size(), 500u);
  EXPECT_EQ(records.back().Name.str(), "Board 500");
}

TEST(ListFiles, WholeListRewriteReplacesTheFile) {
  ScratchDir dir;
  std::string idx = dir / kIdxName;
  for (int i = 1; i <= 3; ++i) WriteIdxRecord(idx, i, Named("Old"));
  BbsRecord a = Named("Alpha"), b = Named("Beta");
  ASSERT_EQ(WriteIdxFile(idx, {&a, &b}), 0);
  std::vector<BbsRecord> records;
  ReadIdxRecords(idx, kMaxEntries, records);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Name.str(), "Beta");
}

TEST(ListFiles, CommentBlocksByNumber) {
  ScratchDir dir;
  std::string dat = dir / kDatName;
  CommentBlock first, second;
  first.Lines[0] = "first";
  second.Lines[2] = "second";
  ASSERT_EQ(WriteDatBlock(dat, 1, first), 0);
  ASSERT_EQ(WriteDatBlock(dat, 2, second), 0);
  int count = 0;
  DatBlockCount(dat, count);
  EXPECT_EQ(count, 2);
  CommentBlock back;
  ASSERT_EQ(ReadDatBlock(dat, 2, back), 0);
  EXPECT_EQ(back.Lines[2].str(), "second");
  ASSERT_EQ(TruncateDat(dat, 1), 0);
  EXPECT_EQ(dir.Read(kDatName).size(), 375u);
  int missing = -1;
  EXPECT_EQ(DatBlockCount(dir / "NONE.DAT", missing), 0);
  EXPECT_EQ(missing, 0);
}

}  // namespace
