// A home with list files written straight from boards, and veldrix-list run
// in-process on it with its output captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/records/bbs_record.h"
#include "door/records/day_number.h"
#include "door/records/hex_id.h"
#include "door/records/list_files.h"
#include "platform/crc32.h"
#include "tests/support/temp_home.h"
#include "tools/list/field_text.h"
#include "tools/list/list_run.h"

namespace listtest {

inline std::int32_t TestToday() {
  return store::DayNumber(testsupport::kTestYear, testsupport::kTestMonth, testsupport::kTestDay);
}

struct Board {
  std::string name;
  std::string phone = "";
  std::vector<std::string> comment = {};
  std::string ad = "";        // the ad file's bytes; none when empty
  int verifiedDaysAgo = 10;
  int createdDaysAgo = 40;
  std::string addedBy = "Some Caller";
};

inline store::BbsRecord Record(const Board& b) {
  store::BbsRecord r;
  r.Name = b.name;
  r.SysOp = "Sysop of " + b.name.substr(0, 8);
  r.Phone = b.phone.empty() ? "555-" + b.name.substr(0, 10) : b.phone;
  r.Location = "Leeds, UK";
  r.Verified = TestToday() - b.verifiedDaysAgo;
  r.Software = "Synchronet";
  r.MinBaud = 1;
  r.MaxBaud = 8;
  r.Hours = "24 Hours";
  r.Pay = 0;
  r.Networks = "FidoNet";
  r.Created = TestToday() - b.createdDaysAgo;
  r.AddedBy = b.addedBy;
  r.Extra = "";
  if (!b.ad.empty()) r.AdId = platform::Crc32(b.ad);
  return r;
}

inline store::CommentBlock Comment(const std::vector<std::string>& lines) {
  store::CommentBlock block;
  for (std::size_t k = 0; k < lines.size() && k < 5; ++k) block.Lines[k] = lines[k];
  return block;
}

class ListTest : public ::testing::Test {
 public:
  testsupport::TempHome home;
  std::string out, err;

 protected:

  // Board k gets block k (1-based) and its ad file under DATA/.
  void WriteList(const std::vector<Board>& boards) {
    std::vector<store::BbsRecord> records;
    std::vector<store::CommentBlock> blocks;
    for (const Board& b : boards) {
      records.push_back(Record(b));
      records.back().CommentNo = static_cast<std::uint16_t>(records.size());
      blocks.push_back(Comment(b.comment));
      if (!b.ad.empty()) {
        if (!home.Exists("DATA")) home.MakeDir("DATA");
        home.Write("DATA/" + store::HexId(records.back().AdId) + ".DAT", b.ad);
      }
    }
    WriteRecords(records, blocks);
  }

  void WriteRecords(const std::vector<store::BbsRecord>& records, const std::vector<store::CommentBlock>& blocks) {
    std::vector<const store::BbsRecord*> pointers;
    for (const auto& r : records) pointers.push_back(&r);
    ASSERT_EQ(store::WriteIdxFile(home / "VELDRIX.IDX", pointers), 0);
    home.Write("VELDRIX.DAT", "");
    ASSERT_EQ(store::WriteDatBlocks(home / "VELDRIX.DAT", 1, blocks), 0);
  }

  std::vector<store::BbsRecord> Records() {
    std::vector<store::BbsRecord> records;
    EXPECT_EQ(store::ReadIdxRecords(home / "VELDRIX.IDX", 1000, records), 0);
    return records;
  }

  std::string CommentOf(const store::BbsRecord& r, int line = 1) {
    store::CommentBlock block;
    if (store::ReadDatBlock(home / "VELDRIX.DAT", r.CommentNo, block) != 0) return "<no block>";
    return block.Lines[static_cast<std::size_t>(line - 1)].str();
  }

  // veldrix-list with these arguments, on this home.
  int Run(std::vector<std::string> args, const std::string& homeDir = "") {
    out.clear();
    err.clear();
    args.insert(args.begin(), "veldrix-list");
    args.push_back("--home");
    args.push_back(homeDir.empty() ? home.path() : homeDir);
    listtool::ListIo io;
    io.Out = [this](const std::string& text) { out += text; };
    io.Err = [this](const std::string& text) { err += text; };
    return listtool::RunListTool(args, io);
  }
};

}  // namespace listtest
