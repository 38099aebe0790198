#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "door/store/list_store.h"
#include "platform/termination.h"
#include "tests/store/store_fixture.h"

namespace {

using storetest::Entry;
using storetest::StoreTest;

TEST_F(StoreTest, EmptyHomeCreatesTheFilesAndTheDefaultList) {
  EXPECT_TRUE(store::LoadList());  // the caller is told the files were created
  EXPECT_EQ(store::TheList().Count, 3);
  EXPECT_EQ(store::TheList().VisibleCount, 3);
  EXPECT_EQ(NamesOnDisk(), NamesInMemory());
  EXPECT_EQ(home.Size("VELDRIX.IDX"), 3u * store::kRecordBytes);
  EXPECT_EQ(home.Size("VELDRIX.DAT"), 3u * store::kCommentBytes);
  for (int i = 1; i <= 3; ++i) {
    const store::BbsRecord& e = *store::TheList().Entries[i];
    EXPECT_EQ(e.CommentNo, i);
    EXPECT_EQ(e.AddedBy.str(), "Veldrix");
    EXPECT_EQ(e.Created, today);
    EXPECT_EQ(e.Verified, today);
    EXPECT_EQ(e.MinBaud, 1);
  }
  EXPECT_EQ(store::TheList().Entries[1]->MaxBaud, 3);
  EXPECT_EQ(store::TheList().Entries[2]->MaxBaud, 5);
  EXPECT_EQ(store::TheList().Entries[3]->MaxBaud, 8);
  EXPECT_TRUE(store::TheList().Entries[2]->Networks.empty());
  EXPECT_FALSE(store::TheList().Entries[1]->Networks.empty());
  EXPECT_NE(Log().find("Default BBS list created."), std::string::npos);
  // Four comment lines for the first entry, two for the second, one for the third.
  int lines[3] = {0, 0, 0};
  for (int i = 1; i <= 3; ++i) {
    store::ReadComment(i);
    for (const auto& line : store::TheList().Comment.Lines) lines[i - 1] += line.empty() ? 0 : 1;
  }
  EXPECT_EQ(lines[0], 4);
  EXPECT_EQ(lines[1], 2);
  EXPECT_EQ(lines[2], 1);
}

TEST_F(StoreTest, MissingIndexEmptiesAnOldCommentFile) {
  WriteDat({"old", "older"});
  store::LoadList();
  EXPECT_EQ(BlocksOnDisk().size(), 3u);  // the default entries' blocks only
}

TEST_F(StoreTest, LoadsAtMost500AndIgnoresATornTail) {
  std::vector<store::BbsRecord> records;
  for (int i = 0; i < 600; ++i) records.push_back(Entry("B" + std::to_string(i)));
  WriteIdx(records);
  home.Write("VELDRIX.IDX", home.Read("VELDRIX.IDX") + std::string(100, 'x'));
  store::LoadList();
  EXPECT_EQ(store::TheList().Count, 500);
  EXPECT_EQ(store::TheList().Entries[500]->Name.str(), "B499");

  WriteIdx({Entry("One"), Entry("Two")});
  home.Write("VELDRIX.IDX", home.Read("VELDRIX.IDX") + std::string(225, '\x7F'));
  store::LoadList();
  EXPECT_EQ(NamesInMemory(), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(store::TheList().Entries[3], nullptr);
}

TEST_F(StoreTest, CreatedZeroTakesTheVerifiedDay) {
  store::BbsRecord old = Entry("Old");
  old.Created = 0;
  old.Verified = 2450100;
  WriteIdx({old});
  store::LoadList();
  EXPECT_EQ(store::TheList().Entries[1]->Created, 2450100);
}

TEST_F(StoreTest, ReloadKeepsSearchModeAndResetsTheView) {
  Load({Entry("A"), Entry("B")}, {});
  store::TheList().SearchMode = true;
  store::TheList().View[1] = 2;
  store::TheList().VisibleCount = 1;
  store::LoadList();
  EXPECT_TRUE(store::TheList().SearchMode);
  EXPECT_EQ(store::TheList().VisibleCount, 2);
  EXPECT_EQ(store::TheList().View[1], 1);
}

TEST_F(StoreTest, OversizedLengthBytesStayInsideTheirFields) {
  WriteIdx({Entry("Abc")});
  std::string bytes = home.Read("VELDRIX.IDX");
  bytes[0] = '\xFF';   // Name, capacity 25
  bytes[47] = '\xFF';  // Phone, capacity 14
  home.Write("VELDRIX.IDX", bytes);
  store::LoadList();
  EXPECT_EQ(store::TheList().Entries[1]->Name.size(), 25u);
  EXPECT_EQ(store::TheList().Entries[1]->Phone.size(), 14u);
}

TEST_F(StoreTest, CommentNumbersBeyondTheFileMeanNoComment) {
  Load({Entry("A", 1), Entry("B", 7)}, {"block one"});
  EXPECT_EQ(CommentsInList(), (std::vector<std::string>{"block one", ""}));
  EXPECT_EQ(store::TheList().Entries[2]->CommentNo, 0);  // in memory only

  // Saving appends the block anew instead of writing past the end.
  store::TheList().Entries[2]->CommentNo = 7;
  store::TheList().Comment = storetest::Comment("for B");
  store::SaveEntry(2);
  EXPECT_EQ(store::TheList().Entries[2]->CommentNo, 2);
  EXPECT_EQ(BlocksOnDisk(), (std::vector<std::string>{"block one", "for B"}));
  store::LoadList();
  EXPECT_EQ(CommentsInList(), (std::vector<std::string>{"block one", "for B"}));
}

TEST_F(StoreTest, SaveEntryWritesBlockAndRecord) {
  Load({Entry("A", 1)}, {"first"});
  store::TheList().Comment = storetest::Comment("changed");
  store::TheList().Entries[1]->Location = "Oslo";
  store::SaveEntry(1);
  EXPECT_EQ(BlocksOnDisk(), (std::vector<std::string>{"changed"}));
  store::LoadList();
  EXPECT_EQ(store::TheList().Entries[1]->Location.str(), "Oslo");
}

TEST_F(StoreTest, WriteListReplacesTheIndexThroughATemporaryFile) {
  Load({Entry("A"), Entry("B"), Entry("C")}, {});
  std::swap(store::TheList().Entries[1], store::TheList().Entries[3]);
  store::WriteList();
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"C", "B", "A"}));
  for (const auto& entry : std::filesystem::directory_iterator(home.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(StoreTest, AFailedRewriteLeavesTheOldListWhole) {
  Load({Entry("A"), Entry("B")}, {});
  std::string before = home.Read("VELDRIX.IDX");
  // The temporary file cannot be made: a directory stands in its place.
  std::filesystem::create_directory(home / ("VELDRIX.IDX.tmp-" + std::to_string(::getpid())));
  std::swap(store::TheList().Entries[1], store::TheList().Entries[2]);
  EXPECT_THROW(store::WriteList(), platform::Termination);
  EXPECT_EQ(home.Read("VELDRIX.IDX"), before);
}

TEST_F(StoreTest, AnUnreadableIndexIsARunTimeFault) {
  std::filesystem::create_directory(home / "VELDRIX.IDX");
  home.Write("VELDRIX.IDX/x", "");
  EXPECT_THROW(store::LoadList(), platform::Termination);
  EXPECT_NE(platform::CurrentFault().code, 0);
}

}  // namespace
