#include "door/export/plain_list.h"

#include <string>

#include "door/context/config.h"
#include "door/export/list_writer.h"
#include "door/records/baud_names.h"
#include "door/records/day_number.h"
#include "door/store/list_store.h"

namespace exporting {

namespace {

const std::string kRule(78, '\xC4');

void Line(std::string& out, const std::string& text) { out += text + "\r\n"; }

void Banner(std::string& out) {
  const std::string bbsName = session::TheConfig().BbsName.str();
  const int pad = (63 - static_cast<int>(bbsName.size())) / 2;  // the name holds at most 26
  Line(out, "");
  Line(out, std::string(27, ' ') + "ZAV BBS Lister v0.04\xE1");
  Line(out, "");
  Line(out, std::string(12, ' ') + "Boards listed by the callers who know them, for callers who dial.");
  Line(out, "");
  Line(out, "");
  Line(out, std::string(23, ' ') + "BBS Listing created on " + store::DayText(store::Today()) + ".");
  Line(out, std::string(pad, ' ') + "Downloaded from " + bbsName + ".");
  Line(out, "");
  Line(out, kRule);
}

// Line j is written when it holds text, when it is the fifth, or when the
// next one holds text; the first line that is none of these ends them.
void CommentLines(std::string& out, const store::CommentBlock& comment) {
  if (comment.Lines[0].empty()) return;
  Line(out, "  Comment:");
  Line(out, "");
  for (int j = 0; j < store::kCommentLines; ++j) {
    const bool last = j == store::kCommentLines - 1;
    if (!(!comment.Lines[j].empty() || last || !comment.Lines[j + 1].empty())) break;
    Line(out, "[ " + Pad(comment.Lines[j].str(), 75) + "]");
  }
  Line(out, "");
}

void EntryBlock(std::string& out, const store::BbsRecord& e, const store::CommentBlock& comment) {
  Line(out, "");
  std::string location = e.Pay != 0 ? Pad(e.Location.str(), 23) + "PAY BBS" : e.Location.str();
  Line(out, "  BBS   : " + Pad(e.Name.str(), 27) + "Location : " + location);
  Line(out, "  SysOp : " + Pad(e.SysOp.str(), 27) + "Software : " + e.Software.str());
  Line(out, "  Phone : " + Pad(e.Phone.str(), 27) + "Hours    : " + e.Hours.str());
  Line(out, "  Baud  : " + store::BaudName(e.MinBaud) + " - " + store::BaudName(e.MaxBaud) +
                std::string(16, ' ') + "Verified : " + store::DayText(e.Verified));
  Line(out, "");
  if (!e.Networks.empty()) {
    Line(out, "  Message Networks: " + e.Networks.str());
    Line(out, "");
  }
  CommentLines(out, comment);
  Line(out, kRule);
}

}  // namespace

bool WritePlainList() {
  ListWriter writer(session::TheConfig().ListFileName.str() + ".ASC");
  if (!writer.Created()) return false;
  const std::string dat = ReadCommentFile("WritePlainList");
  const store::BbsList& list = store::TheList();
  writer.StartProgress(list.Count);
  Banner(writer.bytes);
  for (int i = 1; i <= list.Count; ++i) {
    writer.Progress(i);
    const store::BbsRecord& entry = *list.Entries[i];
    EntryBlock(writer.bytes, entry, CommentOf(dat, entry));
  }
  writer.Finish();
  return true;
}

}  // namespace exporting
