#include "door/store/default_list.h"

#include <initializer_list>
#include <string>

#include "door/context/activity_log.h"
#include "door/records/day_number.h"
#include "door/store/list_store.h"

namespace store {

namespace {

struct DefaultEntry {
  const char* name;
  const char* sysop;
  const char* phone;
  const char* location;
  int maxBaud;
  const char* networks;
  std::initializer_list<const char*> comment;
};

// The phone numbers follow the phone mask veldrix-cfg writes (###-###-####),
// so a sysop can edit a board of a fresh list without retyping its number.
const DefaultEntry kEntries[] = {
    {"Veldrix Support BBS", "Mara Kellner", "555-555-0142", "Leeds, UK", 3, "FidoNet, VeldNet",
     {"The home of the Veldrix BBS list door.  New releases, fixes and",
      "a place to ask questions about setting the door up.",
      "Callers may add their own boards to the list here; entries that",
      "nobody verifies are removed after a while."}},
    {"Harbour Lights", "Tomas Brandt", "555-555-0177", "Bergen, Norway", 5, "",
     {"A quiet board for message readers.  No ratios, no fees.",
      "Open to everyone who leaves a real name."}},
    {"The Night Signal", "Rosa Imhof", "555-555-0199", "Bremen, Germany", 8, "FidoNet",
     {"Files, door games and a busy local echo every evening."}},
};

}  // namespace

void CreateDefaultList() {
  session::WriteLog("Default BBS list created.");
  BbsList& list = TheList();
  for (auto& entry : list.Entries) entry.reset();
  list.Count = 0;
  for (const DefaultEntry& d : kEntries) {
    BbsRecord record;  // zero-filled
    record.Name = d.name;
    record.SysOp = d.sysop;
    record.Phone = d.phone;
    record.Location = d.location;
    record.Created = Today();
    record.Verified = record.Created;
    record.Software = "Synchronet";
    record.Hours = "24 Hours";
    record.MinBaud = 1;
    record.MaxBaud = static_cast<std::uint8_t>(d.maxBaud);
    record.Pay = 0;
    record.Networks = d.networks;
    record.AddedBy = "Veldrix";
    AppendEntry(record);
  }
  list.VisibleCount = list.Count;
  for (int i = 1; i <= list.Count; ++i) list.View[i] = static_cast<std::uint16_t>(i);
  int position = 1;
  for (const DefaultEntry& d : kEntries) {
    list.Comment = CommentBlock{};
    int line = 0;
    for (const char* text : d.comment) list.Comment.Lines[line++] = text;
    SaveEntry(position++);
  }
}

}  // namespace store
