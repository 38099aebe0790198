#include "tools/list/list_snapshot.h"

#include "door/records/config_record.h"
#include "door/records/hex_id.h"
#include "door/records/list_files.h"
#include "platform/dos_file.h"

namespace listtool {

namespace {

// The list files are read whole: 500 records and their blocks are a few
// hundred kilobytes, and one read each is far quicker than one per block.
int ReadFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (!platform::FileExists(path)) return 0;
  return platform::ReadWholeFile(path, bytes);
}

std::string BbsNameIn(const std::string& home) {
  std::string bytes;
  if (!platform::FileExists(home + "VELDRIX.CFG") ||
      platform::ReadWholeFile(home + "VELDRIX.CFG", bytes, session::kConfigBytes) != 0 ||
      bytes.size() < static_cast<std::size_t>(session::kConfigBytes))
    return "";
  session::DoorConfig config;
  session::DecodeConfig(reinterpret_cast<const std::uint8_t*>(bytes.data()), config);
  return config.BbsName.str();
}

}  // namespace

std::string IdxPathIn(const std::string& home) { return home + store::kIdxName; }
std::string DatPathIn(const std::string& home) { return home + store::kDatName; }

std::int32_t CreatedDay(const store::BbsRecord& record) {
  return record.Created != 0 ? record.Created : record.Verified;
}

int ReadSnapshot(const std::string& home, bool withAds, ListSnapshot& snapshot) {
  snapshot = ListSnapshot{};
  std::string idx, dat;
  int rc = ReadFile(IdxPathIn(home), idx);
  if (rc == 0) rc = ReadFile(DatPathIn(home), dat);
  if (rc != 0) return rc;
  snapshot.Records = static_cast<int>(idx.size() / store::kRecordBytes);
  snapshot.PartialRecord = idx.size() % store::kRecordBytes != 0;
  snapshot.Blocks = static_cast<int>(dat.size() / store::kCommentBytes);
  snapshot.PartialBlock = dat.size() % store::kCommentBytes != 0;
  const auto* datBytes = reinterpret_cast<const std::uint8_t*>(dat.data());
  snapshot.AllBlocks.reserve(static_cast<std::size_t>(snapshot.Blocks));
  for (int k = 0; k < snapshot.Blocks; ++k)
    snapshot.AllBlocks.push_back(store::DecodeComment(datBytes + static_cast<std::size_t>(k) * store::kCommentBytes));
  int count = snapshot.Records < store::kMaxEntries ? snapshot.Records : store::kMaxEntries;
  snapshot.Boards.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    ListBoard& board = snapshot.Boards[static_cast<std::size_t>(i)];
    board.Record = store::DecodeRecord(reinterpret_cast<const std::uint8_t*>(idx.data()) +
                                       static_cast<std::size_t>(i) * store::kRecordBytes);
    int no = board.Record.CommentNo;
    if (no >= 1 && no <= snapshot.Blocks) board.Comment = snapshot.AllBlocks[static_cast<std::size_t>(no - 1)];
    if (withAds && board.Record.AdId != 0) {
      std::string path = store::AdFileName(home, board.Record.AdId);
      board.HasAd = platform::FileExists(path) && platform::ReadWholeFile(path, board.Ad) == 0;
    }
  }
  snapshot.BbsName = BbsNameIn(home);
  return 0;
}

}  // namespace listtool
