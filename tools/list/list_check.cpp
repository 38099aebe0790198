#include "tools/list/list_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "door/records/hex_id.h"
#include "door/records/list_files.h"
#include "platform/crc32.h"
#include "platform/dos_file.h"
#include "platform/termination.h"
#include "tools/list/field_text.h"
#include "tools/list/list_write.h"

namespace listtool {

namespace {

constexpr const char* kWhere = "veldrix-list";

std::string BoardName(const ListSnapshot& s, std::size_t i) {
  return "board " + std::to_string(i + 1) + " \"" + FieldUtf8(s.Boards[i].Record.Name.str()) + "\"";
}

// Block number: the boards naming it, in list order.
std::map<int, std::vector<std::size_t>> BlockOwners(const ListSnapshot& s) {
  std::map<int, std::vector<std::size_t>> owners;
  for (std::size_t i = 0; i < s.Boards.size(); ++i) {
    int no = s.Boards[i].Record.CommentNo;
    if (no >= 1 && no <= s.Blocks) owners[no].push_back(i);
  }
  return owners;
}

std::vector<int> UnusedBlocks(const ListSnapshot& s) {
  auto owners = BlockOwners(s);
  std::vector<int> unused;
  for (int k = 1; k <= s.Blocks; ++k)
    if (!owners.count(k)) unused.push_back(k);
  return unused;
}

std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    if (k > 0) text += k + 1 == numbers.size() ? " and " : ", ";
    text += std::to_string(numbers[k]);
  }
  return text;
}

// Ad files under DATA/ (HEXID.DAT, any case) that no board names: the name
// as found and the id it spells.
std::vector<std::pair<std::string, std::uint32_t>> UnusedAdFiles(const std::string& home, const ListSnapshot& s) {
  std::vector<std::pair<std::string, std::uint32_t>> unused;
  std::vector<std::string> names;
  if (!platform::DirExists(home + "DATA") || platform::ListFiles(home + "DATA", names) != 0) return unused;
  std::set<std::uint32_t> named;
  for (const ListBoard& b : s.Boards) named.insert(b.Record.AdId);
  for (const std::string& name : names) {
    std::uint32_t id = 0;
    if (name.size() != 12 || !SameName(name.substr(8), ".DAT") || !ParseHexId(name.substr(0, 8), id)) continue;
    if (!named.count(id)) unused.emplace_back(name, id);
  }
  std::sort(unused.begin(), unused.end());
  return unused;
}

bool AdFileMissing(const std::string& home, std::uint32_t adId) {
  return adId != 0 && !platform::FileExists(store::AdFileName(home, adId));
}

// Drops the blocks no board names: each is refilled with a named block from
// past the end of the kept ones (which nothing names while it is written),
// the owners renumbered in one rewrite of VELDRIX.IDX, the file cut.
int CompactBlocks(const std::string& home) {
  ListSnapshot s;
  platform::CheckIo(ReadSnapshot(home, false, s), kWhere);
  auto owners = BlockOwners(s);
  const int kept = static_cast<int>(owners.size());
  std::vector<int> holes, movers;
  for (int k = 1; k <= kept; ++k)
    if (!owners.count(k)) holes.push_back(k);
  for (const auto& [number, list] : owners)
    if (number > kept) movers.push_back(number);
  if (kept == s.Blocks && !s.PartialBlock) return 0;
  std::vector<store::BbsRecord> records;
  for (const ListBoard& b : s.Boards) records.push_back(b.Record);
  for (std::size_t k = 0; k < movers.size(); ++k) {
    platform::CheckIo(store::WriteDatBlock(DatPathIn(home), holes[k], s.AllBlocks[static_cast<std::size_t>(movers[k] - 1)]), kWhere);
    for (std::size_t owner : owners[movers[k]]) records[owner].CommentNo = static_cast<std::uint16_t>(holes[k]);
  }
  if (!movers.empty()) {
    std::vector<const store::BbsRecord*> pointers;
    for (const store::BbsRecord& r : records) pointers.push_back(&r);
    platform::CheckIo(store::WriteIdxFile(IdxPathIn(home), pointers), kWhere);
  }
  platform::CheckIo(store::TruncateDat(DatPathIn(home), kept), kWhere);
  return s.Blocks - kept;
}

}  // namespace

std::vector<std::string> CheckList(const std::string& home, const ListSnapshot& s) {
  std::vector<std::string> problems;
  if (s.Records > store::kMaxEntries)
    problems.push_back("VELDRIX.IDX holds " + std::to_string(s.Records) + " records; the door reads the first " +
                       std::to_string(store::kMaxEntries) + " and drops the rest at its next rewrite");
  if (s.PartialRecord) problems.push_back("VELDRIX.IDX ends in part of a record");
  if (s.PartialBlock) problems.push_back("VELDRIX.DAT ends in part of a comment block");
  for (std::size_t i = 0; i < s.Boards.size(); ++i) {
    const store::BbsRecord& r = s.Boards[i].Record;
    if (r.Created == 0) problems.push_back(BoardName(s, i) + " has no Created day");
    if (r.CommentNo > s.Blocks)
      problems.push_back(BoardName(s, i) + " names comment block " + std::to_string(r.CommentNo) +
                         ", but VELDRIX.DAT holds " + std::to_string(s.Blocks));
    if (AdFileMissing(home, r.AdId))
      problems.push_back(BoardName(s, i) + " names the ad " + store::HexId(r.AdId) + ", but DATA/" +
                         store::HexId(r.AdId) + ".DAT is missing");
  }
  for (const auto& [number, owners] : BlockOwners(s)) {
    if (owners.size() < 2) continue;
    std::string text = "comment block " + std::to_string(number) + " is named by " + BoardName(s, owners[0]);
    for (std::size_t k = 1; k < owners.size(); ++k) text += " and " + BoardName(s, owners[k]);
    problems.push_back(text);
  }
  std::vector<int> unused = UnusedBlocks(s);
  if (!unused.empty())
    problems.push_back(std::string(unused.size() == 1 ? "comment block " : "comment blocks ") + NumberList(unused) +
                       (unused.size() == 1 ? " is" : " are") + " named by no board");
  for (const auto& [name, id] : UnusedAdFiles(home, s)) problems.push_back("DATA/" + name + " is named by no board");
  return problems;
}

std::vector<std::string> RepairList(const std::string& home, const ListSnapshot& s) {
  std::vector<std::string> done;
  if (s.Records > store::kMaxEntries) {
    done.push_back("nothing mended: VELDRIX.IDX holds more than " + std::to_string(store::kMaxEntries) +
                   " records, and a rewrite would drop the rest");
    return done;
  }
  std::vector<MergedBoard> boards;
  std::vector<std::uint32_t> oldAds;
  for (const ListBoard& b : s.Boards) {
    boards.push_back({b, BoardChange::None});
    oldAds.push_back(b.Record.AdId);
  }
  auto owners = BlockOwners(s);
  for (std::size_t i = 0; i < boards.size(); ++i) {
    store::BbsRecord& r = boards[i].Board.Record;
    BoardChange& change = boards[i].Change;
    if (r.Created == 0) {
      r.Created = r.Verified;
      change = BoardChange::Record;
      done.push_back(BoardName(s, i) + ": Created set to its Verified day");
    }
    if (r.CommentNo > s.Blocks) {
      r.CommentNo = 0;
      change = BoardChange::Record;
      done.push_back(BoardName(s, i) + ": the comment block it named past the end is dropped (no comment)");
    }
    if (AdFileMissing(home, r.AdId)) {
      done.push_back(BoardName(s, i) + ": the ad " + store::HexId(r.AdId) + " whose file is gone is cleared");
      r.AdId = 0;
      change = BoardChange::Record;
    }
    auto shared = owners.find(r.CommentNo);
    if (r.CommentNo != 0 && shared != owners.end() && shared->second.size() > 1 && shared->second[0] != i) {
      change = BoardChange::RecordAndComment;  // a block of its own, holding a copy
      done.push_back(BoardName(s, i) + ": given its own copy of the comment block it shared");
    }
  }
  WriteBoards(home, s.Blocks, boards, oldAds);
  if (s.PartialRecord && !ChangesAnything(boards)) {
    std::vector<const store::BbsRecord*> pointers;
    for (const ListBoard& b : s.Boards) pointers.push_back(&b.Record);
    platform::CheckIo(store::WriteIdxFile(IdxPathIn(home), pointers), kWhere);
  }
  if (s.PartialRecord) done.push_back("VELDRIX.IDX: the part of a record at its end is cut off");
  int dropped = CompactBlocks(home);
  if (dropped > 0) done.push_back(std::to_string(dropped) + (dropped == 1 ? " unused comment block" : " unused comment blocks") + " dropped");
  if (s.PartialBlock) done.push_back("VELDRIX.DAT: the part of a block at its end is cut off");
  // Rewrites killed half-way (this program's or the door's) leave their
  // temporary files; those whose writer is gone go now.
  platform::RemoveStaleTemporaries(IdxPathIn(home));
  std::vector<std::string> names;
  if (platform::DirExists(home + "DATA") && platform::ListFiles(home + "DATA", names) == 0)
    for (const std::string& name : names)
      if (name.size() > 17 && name.compare(12, 5, ".tmp-") == 0) platform::RemoveStaleTemporaries(home + "DATA/" + name.substr(0, 12));
  ListSnapshot now;
  platform::CheckIo(ReadSnapshot(home, false, now), kWhere);
  for (const auto& [name, id] : UnusedAdFiles(home, now)) {
    std::string bytes;
    std::string path = home + "DATA/" + name;
    if (platform::ReadWholeFile(path, bytes) == 0 && platform::Crc32(bytes) == id) {
      platform::CheckIo(platform::FileDelete(path), kWhere);
      done.push_back("DATA/" + name + ", named by no board, removed");
    } else {
      done.push_back("DATA/" + name + " left alone: its content is not the ad its name says");
    }
  }
  return done;
}

}  // namespace listtool
