#include "door/store/store_start.h"

#include <vector>

#include "door/session/activity_log.h"
#include "door/session/config.h"
#include "door/session/door_session.h"
#include "door/session/lock_out.h"
#include "door/session/proper_case.h"
#include "door/session/visit_file.h"
#include "door/store/day_number.h"
#include "door/store/default_list.h"
#include "door/store/list_delete.h"
#include "door/store/list_store.h"
#include "door/store/store_screen.h"
#include "platform/dos_file.h"
#include "platform/environment.h"

namespace store {

namespace {

bool IsComment(const std::string& line) { return line.empty() || line[0] == ';'; }

// The lines of a home-directory text file, creating it empty when missing.
std::vector<std::string> HomeTextLines(const char* name, const char* where) {
  std::string path = platform::HomeDir() + name;
  std::vector<std::string> lines;
  if (!platform::FileExists(path)) {
    CreateEmptyFile(path, where);
    return lines;
  }
  CheckStore(platform::ReadTextLines(path, lines), where);
  return lines;
}

}  // namespace

bool IsLockedOut(const std::string& userName) {
  for (const std::string& line : HomeTextLines("VELDRIX.LOK", "LockOutCheck"))
    if (!IsComment(line) && session::ProperCase(line) == userName) return true;
  return false;
}

void ReadFilterWords() {
  StoreState& s = TheStore();
  s.FilterListCount = 0;
  for (const std::string& line : HomeTextLines("VELDRIX.FLT", "ReadFilterWords")) {
    if (s.FilterListCount == kMaxFilterWords) break;
    if (IsComment(line)) continue;
    std::string word = line.substr(0, kFilterWordLength);
    for (char& c : word)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    s.FilterList[s.FilterListCount++] = word;
  }
}

void PurgeStaleEntries(int purgeDays) {
  if (purgeDays <= 0) return;
  BbsList& list = TheList();
  std::int32_t limit = Today() - purgeDays;
  // The deletes are made in memory one after another and written as one
  // change, so a long purge rewrites the list files once, not per entry.
  DeleteRun run = BeginDeletes();
  int p = 1;
  while (p <= list.Count) {
    // A deleted entry's successor moves into its place and is looked at next.
    if (list.Entries[p]->Verified > limit) {
      ++p;
      continue;
    }
    std::string name = list.Entries[p]->Name.str();
    session::WriteLog("MAINTENANCE: Deleting BBS \"" + name + "\".");
    StoreMessage("\r\nDeleting BBS \"" + name + "\"...");
    DeleteInRun(run, p);
  }
  FinishDeletes(run);
  if (list.Count == 0) CreateDefaultList();
}

int PhoneWidthFor(const std::string& phoneMask) {
  if (phoneMask.empty()) return 14;
  return phoneMask.size() < 12 ? 12 : static_cast<int>(phoneMask.size());
}

void InitialiseStore() {
  StoreClearScreen();
  StoreMessage("Initializing...");
  if (IsLockedOut(session::TheSession().UserName)) session::LockOut();
  ReadFilterWords();
  session::LoadVisit();
  TheStore().LastVisit = session::TheVisit().Record.LastVisit;
  LoadList();
  PurgeStaleEntries(session::TheConfig().PurgeDays);
  session::LoadProtocols();
  TheStore().PhoneWidth = PhoneWidthFor(session::TheConfig().PhoneMask.str());
  StoreMessage("Done!");
}

}  // namespace store
