// The board's fields by their export names, shared by the JSON and CSV
// forms: each text field with its capacity, read and written the same way.
#pragma once

#include <string>
#include <vector>

#include "door/records/bbs_record.h"

namespace listtool {

struct TextField {
  const char* Key;
  std::size_t Capacity;
  std::string (*Get)(const store::BbsRecord&);
  void (*Set)(store::BbsRecord&, const std::string&);
};

// name, sysop, phone, location, software, hours, networks, addedBy, extra.
const std::vector<TextField>& TextFields();

// The checks every board goes through whatever its form: a reason, or "".
// The dates and bauds come in as text.
struct BoardText {
  std::string Verified, Created, MinBaud, MaxBaud;
};
std::string SetDaysAndBauds(const BoardText& text, store::BbsRecord& record);

// A text field's value checked into the record; "" or why it is refused.
std::string SetTextField(const TextField& field, const std::string& utf8, store::BbsRecord& record);
std::string SetCommentLine(int line, const std::string& utf8, store::CommentBlock& comment);

}  // namespace listtool
