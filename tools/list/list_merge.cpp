#include "tools/list/list_merge.h"

#include <algorithm>
#include <unordered_map>

#include "door/records/name_order.h"
#include "tools/list/field_text.h"

namespace listtool {

namespace {

std::string NameKey(const store::BbsRecord& r) { return UpperAZ(r.Name.str()); }

// The list's boards by name (upper-cased as the editor compares them) and
// by phone number, so each incoming board finds its matches at once.
class MatchIndex {
 public:
  void Add(const store::BbsRecord& r, std::size_t position) {
    if (!r.Name.empty()) byName_[NameKey(r)].push_back(position);
    // Boards without a number are not the same board by that.
    if (!r.Phone.empty()) byPhone_[r.Phone.str()].push_back(position);
  }
  void Remove(const store::BbsRecord& r, std::size_t position) {
    auto drop = [position](std::vector<std::size_t>& v) { v.erase(std::remove(v.begin(), v.end(), position), v.end()); };
    if (!r.Name.empty()) drop(byName_[NameKey(r)]);
    if (!r.Phone.empty()) drop(byPhone_[r.Phone.str()]);
  }
  std::vector<std::size_t> Matches(const store::BbsRecord& r) {
    std::vector<std::size_t> found;
    if (!r.Name.empty()) found = byName_[NameKey(r)];
    if (!r.Phone.empty())
      for (std::size_t p : byPhone_[r.Phone.str()])
        if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> byName_, byPhone_;
};

bool SameComment(const store::CommentBlock& a, const store::CommentBlock& b) {
  for (int k = 0; k < store::kCommentLines; ++k)
    if (a.Lines[static_cast<std::size_t>(k)].str() != b.Lines[static_cast<std::size_t>(k)].str()) return false;
  return true;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

void Update(MergedBoard& target, const IncomingBoard& in) {
  ListBoard& board = target.Board;
  store::BbsRecord record = in.Record;
  record.AddedBy = board.Record.AddedBy;
  record.Created = board.Record.Created;
  record.CommentNo = board.Record.CommentNo;
  if (!in.CarriesAds) record.AdId = board.Record.AdId;
  bool commentChanged = !SameComment(board.Comment, in.Comment);
  if (in.CarriesAds) {
    board.HasAd = record.AdId != 0;
    board.Ad = in.Ad;
  }
  board.Record = record;
  if (commentChanged) board.Comment = in.Comment;
  if (target.Change == BoardChange::New) return;
  if (commentChanged) target.Change = BoardChange::RecordAndComment;
  else if (target.Change == BoardChange::None) target.Change = BoardChange::Record;
}

}  // namespace

MergePlan PlanMerge(const ListSnapshot& list, const IncomingList& incoming, std::int32_t today) {
  MergePlan plan;
  MatchIndex index;
  for (const ListBoard& board : list.Boards) {
    index.Add(board.Record, plan.Boards.size());
    plan.Boards.push_back({board, BoardChange::None});
  }
  MergeReport& report = plan.Report;
  for (const IncomingBoard& in : incoming.Boards) {
    std::string shown = in.Place + " " + Quote(FieldUtf8(in.Record.Name.str()).empty() ? in.Name : FieldUtf8(in.Record.Name.str()));
    if (!in.Refused.empty()) {
      report.Refused.push_back(in.Place + (in.Name.empty() ? "" : " " + Quote(in.Name)) + ": " + in.Refused);
      continue;
    }
    std::vector<std::size_t> matches = index.Matches(in.Record);
    if (matches.size() > 1) {
      report.Refused.push_back(shown + ": matches two boards of the list, " +
                               Quote(FieldUtf8(plan.Boards[matches[0]].Board.Record.Name.str())) + " and " +
                               Quote(FieldUtf8(plan.Boards[matches[1]].Board.Record.Name.str())));
      continue;
    }
    if (matches.size() == 1) {
      MergedBoard& target = plan.Boards[matches[0]];
      if (in.Record.Verified > target.Board.Record.Verified) {
        index.Remove(target.Board.Record, matches[0]);
        Update(target, in);
        index.Add(target.Board.Record, matches[0]);
        report.Updated.push_back(shown);
      } else {
        report.Unchanged.push_back(shown);
      }
      continue;
    }
    if (static_cast<int>(plan.Boards.size()) >= store::kMaxEntries) {
      report.Refused.push_back(shown + ": the list is full (" + std::to_string(store::kMaxEntries) + " boards)");
      continue;
    }
    MergedBoard added;
    added.Change = BoardChange::New;
    added.Board.Record = in.Record;
    added.Board.Record.CommentNo = 0;
    added.Board.Record.Created = today;
    added.Board.Record.AddedBy = kDoorName;
    added.Board.Comment = in.Comment;
    added.Board.HasAd = in.Record.AdId != 0;
    added.Board.Ad = in.Ad;
    index.Add(added.Board.Record, plan.Boards.size());
    plan.Boards.push_back(std::move(added));
    report.Added.push_back(shown);
  }
  // The door would sort a list with new or renamed boards at its next
  // normal exit; the merged list is in that order from the start.
  std::vector<const store::BbsRecord*> records;
  for (const MergedBoard& b : plan.Boards) records.push_back(&b.Board.Record);
  std::vector<MergedBoard> sorted;
  sorted.reserve(plan.Boards.size());
  for (std::size_t k : store::NameOrder(records)) sorted.push_back(std::move(plan.Boards[k]));
  plan.Boards = std::move(sorted);
  return plan;
}

}  // namespace listtool
