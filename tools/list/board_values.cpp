#include "tools/list/board_values.h"

#include "door/records/baud_names.h"
#include "tools/list/field_text.h"

namespace listtool {

namespace {

#define VELDRIX_TEXT_FIELD(key, member)                                                    \
  TextField {                                                                             \
    key, decltype(store::BbsRecord::member)::kCapacity,                                  \
        [](const store::BbsRecord& r) { return r.member.str(); },                         \
        [](store::BbsRecord& r, const std::string& v) { r.member = v; }                   \
  }

}  // namespace

const std::vector<TextField>& TextFields() {
  static const std::vector<TextField> fields = {
      VELDRIX_TEXT_FIELD("name", Name),         VELDRIX_TEXT_FIELD("sysop", SysOp),
      VELDRIX_TEXT_FIELD("phone", Phone),       VELDRIX_TEXT_FIELD("location", Location),
      VELDRIX_TEXT_FIELD("software", Software), VELDRIX_TEXT_FIELD("hours", Hours),
      VELDRIX_TEXT_FIELD("networks", Networks), VELDRIX_TEXT_FIELD("addedBy", AddedBy),
      VELDRIX_TEXT_FIELD("extra", Extra),
  };
  return fields;
}

#undef VELDRIX_TEXT_FIELD

std::string SetTextField(const TextField& field, const std::string& utf8, store::BbsRecord& record) {
  std::string cp437;
  std::string why = FieldFromUtf8(utf8, field.Capacity, cp437);
  if (!why.empty()) return std::string("\"") + field.Key + "\": " + why;
  field.Set(record, cp437);
  return "";
}

std::string SetCommentLine(int line, const std::string& utf8, store::CommentBlock& comment) {
  std::string cp437;
  std::string why = FieldFromUtf8(utf8, 74, cp437);
  if (!why.empty()) return "comment line " + std::to_string(line) + ": " + why;
  comment.Lines[static_cast<std::size_t>(line - 1)] = cp437;
  return "";
}

std::string SetDaysAndBauds(const BoardText& text, store::BbsRecord& record) {
  if (!ParseIsoDay(text.Verified, record.Verified)) return "\"verified\": not a date (YYYY-MM-DD): \"" + text.Verified + "\"";
  if (!ParseIsoDay(text.Created, record.Created)) return "\"created\": not a date (YYYY-MM-DD): \"" + text.Created + "\"";
  int minBaud = BaudIndex(text.MinBaud), maxBaud = BaudIndex(text.MaxBaud);
  if (minBaud == 0) return "\"minBaud\": unknown baud name \"" + text.MinBaud + "\"";
  if (maxBaud == 0) return "\"maxBaud\": unknown baud name \"" + text.MaxBaud + "\"";
  record.MinBaud = static_cast<std::uint8_t>(minBaud);
  record.MaxBaud = static_cast<std::uint8_t>(maxBaud);
  return "";
}

}  // namespace listtool
