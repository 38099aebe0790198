// What the JSON and CSV readers of veldrix-list must keep for any input:
// every board they accept holds values the door can store, and writing the
// accepted boards out again and reading that back gives the same boards.
#pragma once

#include <cstdlib>

#include "tools/list/incoming_board.h"
#include "tools/list/list_snapshot.h"

namespace fuzz {

inline listtool::ListSnapshot Accepted(const listtool::IncomingList& list) {
  listtool::ListSnapshot snapshot;
  for (const listtool::IncomingBoard& in : list.Boards) {
    if (!in.Refused.empty()) continue;
    if (in.Record.Name.empty() || in.Record.MinBaud < 1 || in.Record.MinBaud > 11 || in.Record.MaxBaud < 1 ||
        in.Record.MaxBaud > 11)
      std::abort();
    listtool::ListBoard board;
    board.Record = in.Record;
    board.Comment = in.Comment;
    board.HasAd = in.Record.AdId != 0;
    board.Ad = in.Ad;
    snapshot.Boards.push_back(board);
  }
  return snapshot;
}

inline void SameBoards(const listtool::ListSnapshot& a, const listtool::IncomingList& b, bool ads) {
  if (!b.Error.empty() || a.Boards.size() != b.Boards.size()) std::abort();
  for (std::size_t i = 0; i < a.Boards.size(); ++i) {
    const listtool::IncomingBoard& in = b.Boards[i];
    store::BbsRecord expected = a.Boards[i].Record;
    if (!ads) expected.AdId = 0;
    if (!in.Refused.empty() || store::EncodeRecord(in.Record) != store::EncodeRecord(expected) ||
        store::EncodeComment(in.Comment) != store::EncodeComment(a.Boards[i].Comment) ||
        (ads && in.Ad != a.Boards[i].Ad))
      std::abort();
  }
}

}  // namespace fuzz
