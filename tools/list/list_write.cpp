#include "tools/list/list_write.h"

#include <map>
#include <set>

#include "door/records/hex_id.h"
#include "door/records/list_files.h"
#include "platform/dos_file.h"
#include "platform/termination.h"
#include "tools/list/list_snapshot.h"

namespace listtool {

namespace {

constexpr const char* kWhere = "veldrix-list";

void Check(int rc) { platform::CheckIo(rc, kWhere); }

void WriteIndex(const std::string& home, const std::vector<store::BbsRecord>& records) {
  std::vector<const store::BbsRecord*> pointers;
  pointers.reserve(records.size());
  for (const store::BbsRecord& r : records) pointers.push_back(&r);
  Check(store::WriteIdxFile(IdxPathIn(home), pointers));
}

void WriteAds(const std::string& home, const std::vector<MergedBoard>& boards) {
  std::set<std::uint32_t> written;
  for (const MergedBoard& b : boards) {
    const std::uint32_t id = b.Board.Record.AdId;
    if (!b.Board.HasAd || id == 0 || b.Change == BoardChange::None || !written.insert(id).second) continue;
    // Named by its content's CRC, an ad file never changes once stored;
    // the name is made here from the checked id alone, never from the file.
    std::string path = store::AdFileName(home, id);
    if (platform::FileExists(path)) continue;
    if (!platform::DirExists(home + "DATA")) Check(platform::MakeDir(home + "DATA"));
    Check(platform::ReplaceFile(path, b.Board.Ad));
  }
}

void DropUnusedAds(const std::string& home, const std::vector<MergedBoard>& boards,
                   const std::vector<std::uint32_t>& oldAdIds) {
  std::set<std::uint32_t> named;
  for (const MergedBoard& b : boards) named.insert(b.Board.Record.AdId);
  for (std::uint32_t id : std::set<std::uint32_t>(oldAdIds.begin(), oldAdIds.end()))
    // A file already gone (the ad whose file was missing) is no error.
    if (id != 0 && !named.count(id)) static_cast<void>(platform::FileDelete(store::AdFileName(home, id)));
}

}  // namespace

bool ChangesAnything(const std::vector<MergedBoard>& boards) {
  for (const MergedBoard& b : boards)
    if (b.Change != BoardChange::None) return true;
  return false;
}

void WriteBoards(const std::string& home, int blocksOnDisk, const std::vector<MergedBoard>& boards,
                 const std::vector<std::uint32_t>& oldAdIds) {
  if (!ChangesAnything(boards)) return;
  std::map<int, int> owners;  // block number: boards naming it
  for (const MergedBoard& b : boards)
    if (b.Change != BoardChange::New) ++owners[b.Board.Record.CommentNo];
  std::vector<store::BbsRecord> interim, final;
  std::vector<store::CommentBlock> fresh, spares;
  std::vector<std::pair<int, const store::CommentBlock*>> ownWrites;
  std::vector<std::size_t> spareOwners;  // positions in interim that point at a spare
  for (const MergedBoard& b : boards) {
    store::BbsRecord r = b.Board.Record;
    const bool commentChanges = b.Change == BoardChange::RecordAndComment || b.Change == BoardChange::New;
    // A block of its own (in the file, named by no other board) is kept and
    // rewritten by way of a spare; otherwise the comment gets a new block,
    // so a board sharing the old one keeps its comment.
    const bool ownBlock = b.Change != BoardChange::New && r.CommentNo >= 1 && r.CommentNo <= blocksOnDisk &&
                          owners[r.CommentNo] == 1;
    if (commentChanges && ownBlock) {
      ownWrites.emplace_back(r.CommentNo, &b.Board.Comment);
      spareOwners.push_back(interim.size());
      spares.push_back(b.Board.Comment);
    } else if (commentChanges) {
      r.CommentNo = static_cast<std::uint16_t>(blocksOnDisk + 1 + static_cast<int>(fresh.size()));
      fresh.push_back(b.Board.Comment);
    }
    interim.push_back(r);
    final.push_back(r);
  }
  const int kept = blocksOnDisk + static_cast<int>(fresh.size());
  for (std::size_t k = 0; k < spareOwners.size(); ++k)
    interim[spareOwners[k]].CommentNo = static_cast<std::uint16_t>(kept + 1 + static_cast<int>(k));

  WriteAds(home, boards);
  fresh.insert(fresh.end(), spares.begin(), spares.end());
  Check(store::WriteDatBlocks(DatPathIn(home), blocksOnDisk + 1, fresh));
  WriteIndex(home, interim);
  if (!ownWrites.empty()) {
    for (const auto& [number, comment] : ownWrites) Check(store::WriteDatBlock(DatPathIn(home), number, *comment));
    WriteIndex(home, final);
    Check(store::TruncateDat(DatPathIn(home), kept));
  }
  DropUnusedAds(home, boards, oldAdIds);
}

}  // namespace listtool
