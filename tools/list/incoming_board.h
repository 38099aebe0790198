// A board read from an export file, before it is merged: its values already
// in the door's form, or the reason it is refused and where it stands.
#pragma once

#include <string>
#include <vector>

#include "door/records/bbs_record.h"

namespace listtool {

struct IncomingBoard {
  std::string Place;  // "board 3" (JSON) or "line 7" (CSV)
  std::string Name;   // as the file spells it, for the report
  store::BbsRecord Record;  // CommentNo unset; AdId 0 without an ad
  store::CommentBlock Comment;
  bool CarriesAds = false;  // the format says whether a board has an ad (JSON does, CSV not)
  std::string Ad;           // the ad's bytes when Record.AdId is set
  std::string Refused;      // why the board cannot go in; "" when it can
};

struct IncomingList {
  std::string Error;  // the file as a whole cannot be read: why
  std::vector<IncomingBoard> Boards;
};

}  // namespace listtool
