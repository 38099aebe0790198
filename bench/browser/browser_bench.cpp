// Runs the real veldrix program as a host would, on a socketpair line, in
// a fresh home with a 500-entry list, and measures:
//   veldrix-browser-bench startup RUNS   wall time from starting the door to
//                                        its first complete main screen, each
//                                        run after one of a C program that
//                                        reads the same list and writes 4 KB
//   veldrix-browser-bench keys PRESSES   time from a key to the first byte
//                                        of the door's answer on that screen
//   veldrix-browser-bench home           makes that home (the door, its
//                                        configuration, a caller, 500 boards
//                                        and the C program the start-up is
//                                        held against) and prints its path
// Results go to standard error as medians (with the minimum and maximum).
// The door programs are taken from this program's own folder.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
using benchsupport::Today;
using benchsupport::WriteFile;

// 500 boards; with `stale`, nine in ten were last verified 100 days ago
// and each board has a comment block, so the start-up purge has work.
void WriteList(const std::string& home, bool stale) {
  std::int32_t today = Today();
  std::string index, comments;
  for (int i = 1; i <= store::kMaxEntries; ++i) {
    store::BbsRecord r;
    r.Name = "Bench Board " + std::to_string(i);
    r.SysOp = "Sysop " + std::to_string(i);
    r.Phone = "555-010-" + std::to_string(1000 + i);
    r.Location = "Town " + std::to_string(i);
    r.MinBaud = 1;
    r.MaxBaud = 8;
    r.Created = r.Verified = today - (i % 40);
    if (stale) {
      if (i % 10 != 0) r.Verified = today - 100;
      r.CommentNo = static_cast<std::uint16_t>(store::kMaxEntries + 1 - i);
      store::CommentBlock block;
      block.Lines[0] = "Comment of board " + std::to_string(store::kMaxEntries + 1 - (i));
      auto c = store::EncodeComment(block);
      comments.append(reinterpret_cast<const char*>(c.data()), c.size());
    }
    auto bytes = store::EncodeRecord(r);
    index.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  WriteFile(home + "VELDRIX.IDX", index);
  WriteFile(home + "VELDRIX.DAT", comments);
}

// A home with the door, its configuration (no logo, so the list is the
// first screen), a caller's DOOR.SYS and 500 boards.
std::string MakeHome(bool purge) {
  std::string home = benchsupport::MakeDoorHome(
      "veldrix-bench",
      std::string("BbsName = \"Bench Board\"\nShowLogo = no\nInactivityTimeout = 0\n") + (purge ? "PurgeDays = 30\n" : ""),
      20);
  WriteList(home, false);
  return home;
}

using Door = benchsupport::DoorLine;

int Quit(Door& door) {
  door.Send("Q");
  // The question is tinted, so its letters come between colour changes.
  door.WaitForText("Are You Sure?", 0, 5000);
  door.Send("Y");
  while (door.ReadSome(2000)) {
  }
  return door.Wait();
}

// The marked "View BBS" item is the last thing the first screen draws, and
// the only place its text goes out in one piece (the menu bar tints it).
const std::string kScreenDone = "View BBS";

// The C program that reads the same list and writes 4 KB, started as the
// door is and timed until its output has come and it has ended.
double BaselineRun(const std::string& home) {
  const std::string program = benchsupport::BinDir() + "/veldrix-startup-baseline";
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return -1;
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pair[1], 1);
    if (chdir(home.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pair[1]);
  std::size_t got = 0;
  char buffer[8192];
  for (ssize_t n; got < 4096 && (n = read(pair[0], buffer, sizeof buffer)) > 0;) got += static_cast<std::size_t>(n);
  int status = 0;
  waitpid(pid, &status, 0);
  double ms = MsSince(start);
  close(pair[0]);
  return got == 4096 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// With `purge`, each run starts from 500 boards of which 450 are purged
// before the first screen. Without, each run of the door is paired with a
// run of the C program that reads the same list and writes 4 KB.
int Startup(int runs, bool purge) {
  std::string home = MakeHome(purge);
  std::vector<double> times, baseline, ratios;
  std::size_t bytes = 0;
  for (int i = 0; i < runs; ++i) {
    if (purge) WriteList(home, true);
    if (!purge) {
      double ms = BaselineRun(home);
      if (ms < 0) {
        std::fprintf(stderr, "the C program did not run\n");
        return 1;
      }
      baseline.push_back(ms);
    }
    auto start = Clock::now();
    Door door(home);
    if (!door.WaitForBytes(kScreenDone, 0)) {
      std::fprintf(stderr, "no main screen:\n%s\n", door.Output().c_str());
      return 1;
    }
    times.push_back(MsSince(start));
    if (!purge) ratios.push_back(times.back() / baseline.back());
    bytes = door.Output().size();
    if (Quit(door) != 0) std::fprintf(stderr, "door did not end with 0\n");
  }
  Stats s = Summary(times);
  std::fprintf(stderr,
               "startup (500 entries%s, to the first complete main screen): median %.2f ms "
               "(min %.2f, max %.2f) over %d runs; %zu bytes\n",
               purge ? ", 450 of them purged" : "", s.median, s.min, s.max, runs, bytes);
  if (!purge) {
    Stats b = Summary(baseline), r = Summary(ratios);
    std::fprintf(stderr,
                 "a C program that reads the same list and writes 4 KB, to its exit: median %.2f ms "
                 "(min %.2f, max %.2f); the door's start-up over it, pair by pair: median %.1fx "
                 "(min %.1f, max %.1f)\n",
                 b.median, b.min, b.max, r.median, r.min, r.max);
  }
  std::filesystem::remove_all(home);
  return 0;
}

double KeyLatency(Door& door, const std::string& key) {
  // Let the previous answer finish first.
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

int Keys(int presses) {
  std::string home = MakeHome(false);
  Door door(home);
  if (!door.WaitForBytes(kScreenDone, 0)) return 1;
  struct KeyCase {
    const char* name;
    std::string bytes, back;
  };
  const KeyCase cases[] = {
      {"Down as the single byte 24 (Ctrl-X)", "\x18", "\x05"},
      {"Down as ESC [ B in one write", "\x1b[B", "\x1b[A"},
      {"N (next page)", "N", "P"},
  };
  for (const KeyCase& c : cases) {
    std::vector<double> times;
    for (int i = 0; i < presses; ++i) {
      times.push_back(KeyLatency(door, c.bytes));
      KeyLatency(door, c.back);  // back where it was, so every press pages or moves
    }
    Stats s = Summary(times);
    std::fprintf(stderr, "key %-36s median %.3f ms (min %.3f, max %.3f) over %d presses\n", c.name,
                 s.median, s.min, s.max, presses);
  }
  Quit(door);
  std::filesystem::remove_all(home);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  int n = argc >= 3 ? std::atoi(argv[2]) : 0;
  if (argc >= 2 && std::strcmp(argv[1], "startup") == 0) return Startup(n > 0 ? n : 21, false);
  if (argc >= 2 && std::strcmp(argv[1], "purge") == 0) return Startup(n > 0 ? n : 21, true);
  if (argc >= 2 && std::strcmp(argv[1], "keys") == 0) return Keys(n > 0 ? n : 51);
  if (argc >= 2 && std::strcmp(argv[1], "home") == 0) {
    // The benchmarks' home, left in place for timing the door from outside.
    std::string home = MakeHome(false);
    std::filesystem::copy_file(benchsupport::BinDir() + "/veldrix-startup-baseline", home + "veldrix-startup-baseline");
    std::printf("%s\n", home.c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: veldrix-browser-bench startup [RUNS] | purge [RUNS] | keys [PRESSES] | home\n");
  return 2;
}
