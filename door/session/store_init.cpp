#include "door/session/store_init.h"

#include <vector>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/proper_case.h"
#include "door/context/visit_file.h"
#include "door/session/lock_out.h"
#include "door/store/list_store.h"
#include "door/store/store_start.h"
#include "door/term/output.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace session {

namespace {

bool IsComment(const std::string& line) { return line.empty() || line[0] == ';'; }

// The lines of a home-directory text file, creating it empty when missing.
std::vector<std::string> HomeTextLines(const char* name, const char* where) {
  std::string path = platform::HomeDir() + name;
  std::vector<std::string> lines;
  if (!platform::FileExists(path)) {
    store::CreateEmptyFile(path, where);
    return lines;
  }
  platform::CheckIo(platform::ReadTextLines(path, lines), where);
  return lines;
}

}  // namespace

bool IsLockedOut(const std::string& userName) {
  for (const std::string& line : HomeTextLines("VELDRIX.LOK", "LockOutCheck"))
    if (!IsComment(line) && ProperCase(line) == userName) return true;
  return false;
}

void ReadFilterWords() {
  std::vector<std::string> words;
  for (const std::string& line : HomeTextLines("VELDRIX.FLT", "ReadFilterWords")) {
    if (static_cast<int>(words.size()) == store::kMaxFilterWords) break;
    if (IsComment(line)) continue;
    std::string word = line.substr(0, store::kFilterWordLength);
    for (char& c : word)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    words.push_back(word);
  }
  store::SetFilterWords(words);
}

void InitialiseStore() {
  term::ClearScreen();
  term::SendTinted("Initializing...");
  if (IsLockedOut(TheSession().UserName)) LockOut();
  ReadFilterWords();
  LoadVisit();
  store::SetLastVisit(TheVisit().Record.LastVisit);
  // The notice goes out before the files are made, so a failure to make
  // them is reported beneath it.
  if (!platform::FileExists(store::IdxPath()))
    term::SendTinted("\r\nVeldrix.Idx Not Found.  Creating New Data Files...\r\n");
  store::LoadList();
  for (const std::string& name : store::PurgeStaleEntries(TheConfig().PurgeDays))
    term::SendTinted("\r\nDeleting BBS \"" + name + "\"...");
  store::DropUnnamedBlocks();
  LoadProtocols();
  store::UsePhoneMask(TheConfig().PhoneMask.str());
  term::SendTinted("Done!");
}

}  // namespace session
