#include "tools/list/board_json.h"

#include <nlohmann/json.hpp>

#include "door/records/baud_names.h"
#include "door/records/hex_id.h"
#include "platform/crc32.h"
#include "tools/list/board_values.h"
#include "tools/list/field_text.h"

namespace listtool {

namespace {

using Json = nlohmann::ordered_json;

Json DayJson(std::int32_t day) {
  std::string iso = IsoDay(day);
  return iso.empty() ? Json(nullptr) : Json(iso);
}

Json BaudJson(int index) {
  std::string name = store::BaudName(index);
  return name.empty() ? Json(nullptr) : Json(name);
}

Json BoardJson(const ListBoard& board) {
  const store::BbsRecord& r = board.Record;
  Json j;
  for (const TextField& field : TextFields()) {
    if (std::string(field.Key) == "addedBy") continue;  // after the dates, as in the record
    if (std::string(field.Key) == "extra") continue;
    j[field.Key] = FieldUtf8(field.Get(r));
  }
  j["verified"] = DayJson(r.Verified);
  j["created"] = DayJson(CreatedDay(r));
  j["minBaud"] = BaudJson(r.MinBaud);
  j["maxBaud"] = BaudJson(r.MaxBaud);
  j["pay"] = r.Pay != 0;
  j["addedBy"] = FieldUtf8(r.AddedBy.str());
  j["extra"] = FieldUtf8(r.Extra.str());
  Json lines = Json::array();
  for (const auto& line : board.Comment.Lines) lines.push_back(FieldUtf8(line.str()));
  j["comment"] = lines;
  if (board.HasAd) {
    j["ad"] = Json{{"id", store::HexId(r.AdId)}, {"data", Base64Encode(board.Ad)}};
  } else {
    j["ad"] = nullptr;
  }
  return j;
}

std::string Kind(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "true or false";
  if (value.is_number()) return "a number";
  if (value.is_array()) return "a list";
  return "an object";
}

// A string member: "" and why when it is missing or not a string.
std::string Text(const Json& board, const char* key, std::string& value) {
  auto it = board.find(key);
  if (it == board.end()) return std::string("no \"") + key + "\"";
  if (!it->is_string()) return std::string("\"") + key + "\" is " + Kind(*it) + ", not a string";
  value = it->get<std::string>();
  return "";
}

std::string ReadAd(const Json& board, IncomingBoard& in) {
  auto it = board.find("ad");
  if (it == board.end() || it->is_null()) return "";
  if (!it->is_object()) return "\"ad\" is " + Kind(*it) + ", not an object";
  std::string idText, data;
  std::string why = Text(*it, "id", idText);
  if (why.empty()) why = Text(*it, "data", data);
  if (!why.empty()) return "\"ad\": " + why;
  std::uint32_t id = 0;
  if (!ParseHexId(idText, id)) return "\"ad\": the id \"" + idText + "\" is not eight hexadecimal digits";
  if (!Base64Decode(data, in.Ad)) return "\"ad\": the data is not base64";
  std::uint32_t crc = platform::Crc32(in.Ad);
  if (crc != id)
    return "\"ad\": its bytes have the CRC-32 " + store::HexId(crc) + ", not the " + store::HexId(id) + " it claims";
  in.Record.AdId = id;  // an empty ad has the CRC 0: no ad, as in the door
  if (id == 0) in.Ad.clear();
  return "";
}

std::string ReadBoard(const Json& board, IncomingBoard& in) {
  if (!board.is_object()) return "is " + Kind(board) + ", not an object";
  if (board.contains("name") && board["name"].is_string()) in.Name = board["name"].get<std::string>();
  for (const TextField& field : TextFields()) {
    std::string value;
    std::string why = Text(board, field.Key, value);
    if (why.empty()) why = SetTextField(field, value, in.Record);
    if (!why.empty()) return why;
  }
  if (in.Record.Name.empty()) return "\"name\" is empty";
  BoardText text;
  for (auto [key, value] : {std::pair{"verified", &text.Verified}, {"created", &text.Created},
                            {"minBaud", &text.MinBaud}, {"maxBaud", &text.MaxBaud}}) {
    std::string why = Text(board, key, *value);
    if (!why.empty()) return why;
  }
  std::string why = SetDaysAndBauds(text, in.Record);
  if (!why.empty()) return why;
  auto pay = board.find("pay");
  if (pay == board.end()) return "no \"pay\"";
  if (!pay->is_boolean()) return "\"pay\" is " + Kind(*pay) + ", not true or false";
  in.Record.Pay = pay->get<bool>() ? 1 : 0;
  auto comment = board.find("comment");
  if (comment == board.end()) return "no \"comment\"";
  if (!comment->is_array()) return "\"comment\" is " + Kind(*comment) + ", not a list";
  if (comment->size() > store::kCommentLines)
    return "\"comment\" has " + std::to_string(comment->size()) + " lines, a comment holds 5";
  for (std::size_t k = 0; k < comment->size(); ++k) {
    const Json& line = (*comment)[k];
    if (!line.is_string()) return "comment line " + std::to_string(k + 1) + " is " + Kind(line) + ", not a string";
    why = SetCommentLine(static_cast<int>(k + 1), line.get<std::string>(), in.Comment);
    if (!why.empty()) return why;
  }
  return ReadAd(board, in);
}

}  // namespace

std::string ListJson(const ListSnapshot& snapshot, const std::string& exported) {
  Json doc;
  doc["format"] = kJsonFormat;
  doc["version"] = kJsonVersion;
  doc["bbsName"] = FieldUtf8(snapshot.BbsName);
  doc["exported"] = exported;
  Json boards = Json::array();
  for (const ListBoard& board : snapshot.Boards) boards.push_back(BoardJson(board));
  doc["boards"] = std::move(boards);
  return doc.dump(2) + "\n";
}

IncomingList ReadListJson(const std::string& text) {
  IncomingList list;
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    list.Error = "not a JSON document";
    return list;
  }
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != kJsonFormat) {
    list.Error = std::string("not a veldrix-list export (its \"format\" is not \"") + kJsonFormat + "\")";
    return list;
  }
  if (!doc.contains("version") || !doc["version"].is_number_integer()) {
    list.Error = "no \"version\" number";
    return list;
  }
  if (doc["version"].get<std::int64_t>() != kJsonVersion) {
    list.Error = "version " + doc["version"].dump() + " (this program reads version " +
                 std::to_string(kJsonVersion) + ")";
    return list;
  }
  if (!doc.contains("boards") || !doc["boards"].is_array()) {
    list.Error = "no \"boards\" list";
    return list;
  }
  const Json& boards = doc["boards"];
  list.Boards.reserve(boards.size());
  for (std::size_t i = 0; i < boards.size(); ++i) {
    IncomingBoard in;
    in.Place = "board " + std::to_string(i + 1);
    in.CarriesAds = true;
    in.Refused = ReadBoard(boards[i], in);
    list.Boards.push_back(std::move(in));
  }
  return list;
}

}  // namespace listtool
