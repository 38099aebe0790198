#include "tools/list/syncterm_list.h"

#include <set>

#include "door/records/baud_names.h"
#include "tools/list/field_text.h"

namespace listtool {

namespace {

// An INI line ends at a line end, and a section name at ']'; the door's
// fields hold neither line ends nor (normally) brackets, but a name with a
// ']' would end its section header early.
std::string SectionName(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '[' ? '(' : c == ']' ? ')' : c;
  return out;
}

std::string Value(const std::string& cp437) {
  std::string out;
  for (char c : FieldUtf8(cp437)) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

}  // namespace

std::string SyncTermList(const ListSnapshot& snapshot) {
  std::string out;
  std::set<std::string> sections;
  for (const ListBoard& board : snapshot.Boards) {
    const store::BbsRecord& r = board.Record;
    if (r.Phone.empty()) continue;  // a modem entry dials its number; there is none
    // SyncTERM keeps one entry per section name; a second board of the same
    // name gets its phone number added.
    std::string name = SectionName(Value(r.Name.str()));
    if (!sections.insert(name).second) name += " (" + Value(r.Phone.str()) + ")";
    sections.insert(name);
    std::string comment = Value(r.SysOp.str());
    if (!r.Location.empty()) comment += (comment.empty() ? "" : ", ") + Value(r.Location.str());
    std::string speed = store::BaudName(r.MaxBaud);
    if (!speed.empty()) comment += (comment.empty() ? "" : ", ") + speed;
    out += "[" + name + "]\r\n";
    out += "ConnectionType=Modem\r\n";
    out += "Address=" + Value(r.Phone.str()) + "\r\n";
    out += "Comment=" + comment + "\r\n";
    out += "\r\n";
  }
  return out;
}

}  // namespace listtool
