// A home directory with list files written straight from records, for the
// list store's tests. The session is local, on the local line, so screen
// lines go only to the virtual console.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/context/door_session.h"
#include "door/records/bbs_record.h"
#include "door/records/day_number.h"
#include "door/records/list_files.h"
#include "door/serial/port_layer.h"
#include "door/store/list_store.h"
#include "tests/support/temp_home.h"

namespace storetest {

inline store::BbsRecord Entry(const std::string& name, int commentNo = 0, std::uint32_t adId = 0) {
  store::BbsRecord r;
  r.Name = name;
  r.Phone = "555-" + name;
  r.CommentNo = static_cast<std::uint16_t>(commentNo);
  r.AdId = adId;
  r.Created = r.Verified = store::DayNumber(testsupport::kTestYear, testsupport::kTestMonth, testsupport::kTestDay);
  return r;
}

inline store::CommentBlock Comment(const std::string& firstLine) {
  store::CommentBlock block;
  block.Lines[0] = firstLine;
  return block;
}

class StoreTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  std::int32_t today = store::DayNumber(testsupport::kTestYear, testsupport::kTestMonth, testsupport::kTestDay);

  void SetUp() override {
    session::TheSession().LocalSession = true;
    serial::UseLocal();
  }

  void WriteIdx(const std::vector<store::BbsRecord>& records) {
    std::vector<const store::BbsRecord*> pointers;
    for (const auto& r : records) pointers.push_back(&r);
    ASSERT_EQ(store::WriteIdxFile(store::IdxPath(), pointers), 0);
  }
  void WriteDat(const std::vector<std::string>& firstLines) {
    home.Write("VELDRIX.DAT", "");
    for (std::size_t n = 0; n < firstLines.size(); ++n)
      ASSERT_EQ(store::WriteDatBlock(store::DatPath(), static_cast<int>(n + 1), Comment(firstLines[n])), 0);
  }
  // Both files, entry k owning block k when `comments` names it.
  void Load(const std::vector<store::BbsRecord>& records, const std::vector<std::string>& comments) {
    WriteIdx(records);
    WriteDat(comments);
    store::LoadList();
  }

  std::vector<std::string> NamesInMemory() {
    std::vector<std::string> names;
    for (int i = 1; i <= store::TheList().Count; ++i) names.push_back(store::TheList().Entries[i]->Name.str());
    return names;
  }
  std::vector<std::string> NamesOnDisk() {
    std::vector<store::BbsRecord> records;
    EXPECT_EQ(store::ReadIdxRecords(store::IdxPath(), 1000, records), 0);
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r.Name.str());
    return names;
  }
  // The first comment line of each block of VELDRIX.DAT.
  std::vector<std::string> BlocksOnDisk() {
    int n = 0;
    EXPECT_EQ(store::DatBlockCount(store::DatPath(), n), 0);
    std::vector<std::string> blocks;
    for (int k = 1; k <= n; ++k) {
      store::CommentBlock block;
      EXPECT_EQ(store::ReadDatBlock(store::DatPath(), k, block), 0);
      blocks.push_back(block.Lines[0].str());
    }
    return blocks;
  }
  // Each entry's comment as ReadComment finds it.
  std::vector<std::string> CommentsInList() {
    std::vector<std::string> comments;
    for (int i = 1; i <= store::TheList().Count; ++i) {
      store::ReadComment(i);
      comments.push_back(store::TheList().Comment.Lines[0].str());
    }
    return comments;
  }
  std::string Log() { return home.Read("VELDRIX.LOG"); }
};

}  // namespace storetest
