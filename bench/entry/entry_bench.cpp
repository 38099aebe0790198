// Runs the real veldrix program as a host would, on a socketpair line, in
// a fresh home with a list of boards, and measures:
//   veldrix-entry-bench sortexit RUNS   from the "Y" that confirms the exit
//                                       to the door's exit, after one add
//                                       that sorts into the middle of 500
//   veldrix-entry-bench keys PRESSES    from a key to the first byte of the
//                                       answer: a character typed into the
//                                       editor's name field, and Right in
//                                       the viewer's command bar
// Results go to standard error as medians (with the minimum and maximum).
// The door programs are taken from this program's own folder.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_home.h"
#include "bench/support/door_line.h"
#include "door/records/bbs_record.h"

namespace {

using benchsupport::Clock;
using benchsupport::MsSince;
using benchsupport::Stats;
using benchsupport::Summary;
using benchsupport::WriteFile;
using Door = benchsupport::DoorLine;

// A home with the door, its configuration (no logo, a free-form phone
// field), a sysop caller's DOOR.SYS and `count` boards already in name
// order ("Bench Board 001" ...).
std::string MakeHome(int count) {
  std::string home = benchsupport::MakeDoorHome(
      "veldrix-entry-bench",
      "BbsName = \"Bench Board\"\nShowLogo = no\nInactivityTimeout = 0\nPhoneMask = \"\"\n"
      "SysopLevel = 100\n",
      100);
  const std::int32_t today = benchsupport::Today();
  std::string index;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Bench Board %03d", i);
    store::BbsRecord r;
    r.Name = name;
    r.SysOp = "Sysop " + std::to_string(i);
    r.Phone = "555-" + std::to_string(1000 + i);
    r.Location = "Town " + std::to_string(i);
    r.Software = "Mystic";
    r.Hours = "24 Hours";
    r.MinBaud = 1;
    r.MaxBaud = 8;
    r.Created = r.Verified = today - 3;
    auto bytes = store::EncodeRecord(r);
    index.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  WriteFile(home + "VELDRIX.IDX", index);
  WriteFile(home + "VELDRIX.DAT", "");
  return home;
}

// The main screen's first complete drawing ends with the marked item.
const std::string kListDone = "View BBS";

bool AddMiddleBoard(Door& door) {
  return door.WaitForText(kListDone) && door.Step("A", "Software  :") &&
         door.Step("bench board 250a\r\r555-9999\rtown\rmystic\r\r\r24 hours\r\r\rA board.\r\r",
                   "Would You Like To Save This BBS?") &&
         door.Step("\r", "Quit") && door.Step("Q", "Are You Sure?");
}

int SortExit(int runs) {
  const std::string master = MakeHome(499);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const std::string home = master.substr(0, master.size() - 1) + "-" + std::to_string(i) + "/";
    std::filesystem::copy(master, home);
    Door door(home);
    if (!AddMiddleBoard(door)) {
      std::fprintf(stderr, "the add did not go through:\n%s\n", door.Output().c_str());
      return 1;
    }
    auto start = Clock::now();
    door.Send("Y");
    while (door.ReadSome(2000)) {
    }
    const int code = door.Wait();
    times.push_back(MsSince(start));
    if (code != 0) std::fprintf(stderr, "door did not end with 0\n");
    // The added board must now stand in the middle of VELDRIX.IDX.
    std::ifstream in(home + "VELDRIX.IDX", std::ios::binary);
    std::string idx((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (idx.size() != 500u * store::kRecordBytes ||
        store::DecodeRecord(reinterpret_cast<const std::uint8_t*>(idx.data()) +
                            250 * store::kRecordBytes)
                .Name.str() != "Bench Board 250a") {
      std::fprintf(stderr, "the list was not sorted as expected\n");
      return 1;
    }
    std::filesystem::remove_all(home);
  }
  Stats s = Summary(times);
  std::fprintf(stderr,
               "normal exit sorting 500 entries after one add (from \"Y\" to the exit): median %.2f ms "
               "(min %.2f, max %.2f) over %d runs\n",
               s.median, s.min, s.max, runs);
  std::filesystem::remove_all(master);
  return 0;
}

double KeyLatency(Door& door, const std::string& key) {
  while (door.ReadSome(20)) {
  }
  std::size_t before = door.Output().size();
  auto start = Clock::now();
  door.Send(key);
  while (door.Output().size() == before) {
    if (!door.ReadSome(1000)) break;
  }
  return MsSince(start);
}

void Report(const char* name, const std::vector<double>& times) {
  Stats s = Summary(times);
  std::fprintf(stderr, "key %-44s median %.3f ms (min %.3f, max %.3f) over %zu presses\n", name,
               s.median, s.min, s.max, times.size());
}

int Keys(int presses) {
  const std::string home = MakeHome(100);
  Door door(home);
  if (!door.WaitForText(kListDone) || !door.Step("A", "Software  :")) return 1;
  std::vector<double> typed;
  for (int i = 0; i < presses; ++i) {
    typed.push_back(KeyLatency(door, "a"));
    KeyLatency(door, "\b");  // the field never fills up
  }
  Report("a character typed into the editor's name field", typed);
  // Escape, then Yes at "Abort?": back on the list, then into the viewer.
  door.Send("\x1b");
  if (!door.WaitForText("Abort?")) return 1;
  if (!door.Step("Y", kListDone) || !door.Step("V", "Verify")) return 1;
  std::vector<double> bar;
  for (int i = 0; i < presses; ++i) {
    bar.push_back(KeyLatency(door, "\x04"));  // Right
    KeyLatency(door, "\x13");                 // Left, back to Return
  }
  Report("Right in the viewer's command bar", bar);
  door.Send("R");
  door.WaitForText(kListDone);
  door.Step("Q", "Are You Sure?");
  door.Send("Y");
  while (door.ReadSome(2000)) {
  }
  door.Wait();
  std::filesystem::remove_all(home);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  int n = argc >= 3 ? std::atoi(argv[2]) : 0;
  if (argc >= 2 && std::strcmp(argv[1], "sortexit") == 0) return SortExit(n > 0 ? n : 21);
  if (argc >= 2 && std::strcmp(argv[1], "keys") == 0) return Keys(n > 0 ? n : 101);
  std::fprintf(stderr, "usage: veldrix-entry-bench sortexit [RUNS] | keys [PRESSES]\n");
  return 2;
}
