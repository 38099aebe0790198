#include "tools/list/board_csv.h"

#include <map>

#include "door/records/baud_names.h"
#include "tools/list/board_values.h"
#include "tools/list/field_text.h"

namespace listtool {

namespace {

const char* const kDays[] = {"verified", "created"};
const char* const kBauds[] = {"minBaud", "maxBaud"};

std::string Quoted(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void Row(std::string& out, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += Quoted(values[i]);
  }
  out += "\r\n";
}

struct CsvRow {
  int Line = 0;  // where the row starts
  std::vector<std::string> Fields;
};

// Splits the text into rows; false (and the line) for a quote left open.
bool SplitRows(const std::string& text, std::vector<CsvRow>& rows, int& badLine) {
  std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int line = 1;
  while (i < text.size()) {
    CsvRow row;
    row.Line = line;
    std::string field;
    bool quoted = false, quotedField = false;
    for (;;) {
      if (i >= text.size()) {
        if (quoted) {
          badLine = row.Line;
          return false;
        }
        row.Fields.push_back(field);
        break;
      }
      char c = text[i++];
      if (quoted) {
        if (c == '"' && i < text.size() && text[i] == '"') {
          field += '"';
          ++i;
        } else if (c == '"') {
          quoted = false;
        } else {
          if (c == '\n') ++line;
          field += c;
        }
      } else if (c == '"' && field.empty() && !quotedField) {
        quoted = quotedField = true;
      } else if (c == ',') {
        row.Fields.push_back(field);
        field.clear();
        quotedField = false;
      } else if (c == '\n' || c == '\r') {
        if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
        ++line;
        row.Fields.push_back(field);
        break;
      } else {
        field += c;
      }
    }
    // A blank line (a last line end, say) is no board.
    if (!(row.Fields.size() == 1 && row.Fields[0].empty() && !quotedField)) rows.push_back(std::move(row));
  }
  return true;
}

std::string ReadRow(const std::map<std::string, std::size_t>& column, const CsvRow& row,
                    std::size_t width, IncomingBoard& in) {
  auto get = [&](const std::string& name) { return row.Fields[column.at(name)]; };
  if (column.at("name") < row.Fields.size()) in.Name = get("name");
  if (row.Fields.size() != width)
    return "has " + std::to_string(row.Fields.size()) + " fields, the header " + std::to_string(width);
  for (const TextField& field : TextFields()) {
    std::string why = SetTextField(field, get(field.Key), in.Record);
    if (!why.empty()) return why;
  }
  if (in.Record.Name.empty()) return "\"name\" is empty";
  std::string why = SetDaysAndBauds({get("verified"), get("created"), get("minBaud"), get("maxBaud")}, in.Record);
  if (!why.empty()) return why;
  std::string pay = get("pay");
  if (pay != "true" && pay != "false") return "\"pay\" is \"" + pay + "\", not true or false";
  in.Record.Pay = pay == "true" ? 1 : 0;
  for (int k = 1; k <= store::kCommentLines; ++k) {
    why = SetCommentLine(k, get("comment" + std::to_string(k)), in.Comment);
    if (!why.empty()) return why;
  }
  return "";
}

}  // namespace

const std::vector<std::string>& CsvColumns() {
  static const std::vector<std::string> columns = [] {
    std::vector<std::string> c;
    for (const TextField& field : TextFields()) c.push_back(field.Key);
    for (const char* day : kDays) c.push_back(day);
    for (const char* baud : kBauds) c.push_back(baud);
    c.push_back("pay");
    for (int k = 1; k <= store::kCommentLines; ++k) c.push_back("comment" + std::to_string(k));
    return c;
  }();
  return columns;
}

std::string ListCsv(const ListSnapshot& snapshot) {
  std::string out;
  Row(out, CsvColumns());
  for (const ListBoard& board : snapshot.Boards) {
    const store::BbsRecord& r = board.Record;
    std::vector<std::string> values;
    for (const TextField& field : TextFields()) values.push_back(FieldUtf8(field.Get(r)));
    values.push_back(IsoDay(r.Verified));
    values.push_back(IsoDay(CreatedDay(r)));
    values.push_back(store::BaudName(r.MinBaud));
    values.push_back(store::BaudName(r.MaxBaud));
    values.push_back(r.Pay != 0 ? "true" : "false");
    for (const auto& line : board.Comment.Lines) values.push_back(FieldUtf8(line.str()));
    Row(out, values);
  }
  return out;
}

IncomingList ReadListCsv(const std::string& text) {
  IncomingList list;
  std::vector<CsvRow> rows;
  int badLine = 0;
  if (!SplitRows(text, rows, badLine)) {
    list.Error = "a quoted field that starts on line " + std::to_string(badLine) + " never ends";
    return list;
  }
  if (rows.empty()) {
    list.Error = "no header row";
    return list;
  }
  std::map<std::string, std::size_t> column;
  for (std::size_t k = 0; k < rows[0].Fields.size(); ++k) column.emplace(rows[0].Fields[k], k);
  for (const std::string& name : CsvColumns()) {
    if (!column.count(name)) {
      list.Error = "the header row has no \"" + name + "\" column";
      return list;
    }
  }
  const std::size_t width = rows[0].Fields.size();
  for (std::size_t r = 1; r < rows.size(); ++r) {
    IncomingBoard in;
    in.Place = "line " + std::to_string(rows[r].Line);
    in.Refused = ReadRow(column, rows[r], width, in);
    list.Boards.push_back(std::move(in));
  }
  return list;
}

}  // namespace listtool
