// A caller in front of one board's entry: boards with every field filled,
// their comment blocks on disk, and keys typed as a session goes (each
// step a moment after the one before, so an Escape stands alone).
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "door/records/list_files.h"
#include "door/store/list_store.h"
#include "tests/browser/browser_fixture.h"

namespace browsertest {

struct Board {
  std::string name, sysop, phone, location, software, hours, networks, addedBy;
  std::vector<std::string> comment;
  std::int32_t createdDaysAgo = 30;
  std::uint32_t adId = 0;
};

class EntryTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    session::TheSession().UserName = "Ann Lee";
  }

  // The boards as list positions 1..n, saved with their comments.
  void MakeBoards(const std::vector<Board>& boards) {
    WriteFile("VELDRIX.IDX", "");
    WriteFile("VELDRIX.DAT", "");
    store::BbsList& list = store::TheList();
    store::ReleaseEntries();  // the boards of an earlier call are gone with the files
    list.Count = 0;
    for (const Board& b : boards) {
      store::BbsRecord r;
      r.Name = b.name;
      r.SysOp = b.sysop;
      r.Phone = b.phone;
      r.Location = b.location;
      r.Software = b.software;
      r.Hours = b.hours;
      r.Networks = b.networks;
      r.AddedBy = b.addedBy;
      r.Created = r.Verified = today - b.createdDaysAgo;
      r.MinBaud = 2;
      r.MaxBaud = 8;
      r.AdId = b.adId;
      ASSERT_TRUE(store::AppendEntry(r));
      list.Comment = store::CommentBlock{};
      for (std::size_t n = 0; n < b.comment.size(); ++n) list.Comment.Lines[n] = b.comment[n];
      store::SaveEntry(list.Count);
    }
    list.VisibleCount = list.Count;
    for (int i = 1; i <= list.Count; ++i) list.View[i] = static_cast<std::uint16_t>(i);
    list.Comment = store::CommentBlock{};
  }

  // One typical board, added by Ann Lee.
  static Board Harbour() {
    return {"Harbour Lights", "Bob Marsh",  "555-0101", "Halifax", "Mystic",
            "24 Hours",       "FidoNet",    "Ann Lee",  {"Two nodes.", "Files galore."}};
  }

  // Types each step a tenth of a second after the one before.
  void Keys(const std::vector<std::string>& steps) {
    std::int64_t at = 0;
    for (const std::string& step : steps) {
      line.Type(step, at);
      at += 100;
    }
  }

  std::string FileBytes(const std::string& name) {
    std::ifstream in(home + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Record p of VELDRIX.IDX and block n of VELDRIX.DAT as they are on disk.
  store::BbsRecord DiskRecord(int p) {
    store::BbsRecord r;
    EXPECT_EQ(store::ReadIdxRecord(home + "VELDRIX.IDX", p, r), 0);
    return r;
  }
  store::CommentBlock DiskComment(int n) {
    store::CommentBlock b;
    EXPECT_EQ(store::ReadDatBlock(home + "VELDRIX.DAT", n, b), 0);
    return b;
  }
};

}  // namespace browsertest
