// Runs the real veldrix program on a socketpair line with a 500-entry list
// and all five download formats packed by zip, and measures per run:
//   - the time from the Enter on "Create Lists" to the size question
//     (writing the five files and packing them);
//   - the transfer: sz started by the door, rz on the caller's end, from
//     the moment rz starts until it has the archive, in bytes per second;
//   - the same archive sent by sz to rz run directly over a socketpair.
// Usage: veldrix-export-bench RUNS [AD_MB [telnet]]. With AD_MB, the host's
// BBS.AD (which rides in every archive) holds that many megabytes of random
// bytes, so the archive is large enough for the transfer rate to show past
// the programs' start-up. With "telnet" the door runs with /T and rz runs
// behind a caller's telnet client (the tests' one), so sz's bytes pass the
// door's relay and the client's un-escaping; the first run also leaves sz
// waiting for 5 s first and reports the door's CPU meanwhile (the relay
// must wait in poll(), not spin). Medians (minimum, maximum) go
// to standard error. The door programs are taken from this program's folder.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/bench_home.h"
#include "bench/support/door_line.h"
#include "door/records/bbs_record.h"
#include "tests/support/telnet_caller.h"

namespace {

using benchsupport::BinDir;
using benchsupport::Clock;
using benchsupport::MsSince;
using benchsupport::WriteFile;
namespace fs = std::filesystem;

pid_t Start(std::vector<std::string> args, int in, int out, const std::string& dir, bool quiet = false) {
  pid_t pid = fork();
  if (pid == 0) {
    if (quiet) freopen("/dev/null", "w", stderr);
    if (in >= 0) dup2(in, 0);
    if (out >= 0) dup2(out, 1);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int gAdMegabytes = 0;
bool gTelnet = false;

std::string MakeHome() {
  std::string home = benchsupport::MakeDoorHome(
      "veldrix-xbench",
      "BbsName = \"Bench Board\"\nShowLogo = no\nInactivityTimeout = 0\nArchiver = 1\n"
      "ListFormats = 31\n[protocol]\nTitle = \"Zmodem\"\nHotKey = \"Z\"\nDownloadTemplate = \"sz *F\"\n",
      20);
  fs::create_directories(home + "caller");
  const std::int32_t today = benchsupport::Today();
  std::string index, comments;
  for (int i = 1; i <= store::kMaxEntries; ++i) {
    store::BbsRecord r;
    r.Name = "Bench Board " + std::to_string(i);
    r.SysOp = "Sysop " + std::to_string(i);
    r.Phone = "555-010-" + std::to_string(1000 + i);
    r.Location = "Town " + std::to_string(i);
    r.Software = "BoardSoft";
    r.Hours = "24 Hours";
    r.Networks = "FidoNet";
    r.MinBaud = 1;
    r.MaxBaud = 8;
    r.Created = r.Verified = today;
    r.CommentNo = static_cast<std::uint16_t>(i);
    auto bytes = store::EncodeRecord(r);
    index.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    store::CommentBlock block;
    block.Lines[0] = "A comment line for board " + std::to_string(i);
    auto cb = store::EncodeComment(block);
    comments.append(reinterpret_cast<const char*>(cb.data()), cb.size());
  }
  WriteFile(home + "VELDRIX.IDX", index);
  WriteFile(home + "VELDRIX.DAT", comments);
  if (gAdMegabytes > 0) {
    std::string ad(static_cast<std::size_t>(gAdMegabytes) << 20, '\0');
    std::uint32_t seed = 12345;
    for (char& c : ad) {
      seed = seed * 1103515245u + 12345u;
      c = static_cast<char>(seed >> 24);
    }
    WriteFile(home + "BBS.AD", ad);
  }
  return home;
}


struct Figures {
  double packMs = 0, doorBps = 0, directBps = 0;
};

// User and system time of a process so far, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

// The door's share of a core while sz, started by it, waits for a receiver.
void ReportIdleRelay(pid_t door) {
  const long before = CpuTicks(door);
  const auto start = Clock::now();
  sleep(5);
  const double seconds = MsSince(start) / 1000.0;
  const double ticks = static_cast<double>(CpuTicks(door) - before);
  std::fprintf(stderr, "%-44s %10.3f %% of a core (%.0f ticks in %.1f s)\n", "door relaying while sz waits",
               100.0 * ticks / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds, ticks, seconds);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Report(const char* what, std::vector<double> v, const char* unit) {
  std::sort(v.begin(), v.end());
  std::fprintf(stderr, "%-44s median %10.1f %s  (min %.1f, max %.1f)\n", what, Median(v), unit, v.front(), v.back());
}

// sz to rz directly over a socketpair; bytes per second.
double DirectTransfer(const std::string& file, const std::string& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  int pair[2];
  socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
  auto start = Clock::now();
  // The command the door runs (the default template), output to /dev/null.
  pid_t sender = Start({"sz", file}, pair[0], pair[0], "", true);
  pid_t receiver = Start({"rz", "-q"}, pair[1], pair[1], dir);
  close(pair[0]);
  close(pair[1]);
  Wait(receiver);
  const double ms = MsSince(start);
  Wait(sender);
  return static_cast<double>(fs::file_size(file)) / (ms / 1000.0);
}

bool OneRun(Figures& f, bool first) {
  const std::string home = MakeHome();
  bool ok = false;
  {
    benchsupport::DoorLine door(home, gTelnet ? std::vector<std::string>{"/T"} : std::vector<std::string>{});
    if (gTelnet) door.Send(testsupport::TelnetAcceptance());
    if (door.WaitForText("Quit", 0, 20000)) {
      door.Send("D");
      if (door.WaitForText("Abort Download", 0, 20000)) {
        door.Send("\x18\x18\x18\x18\x18");
        door.WaitForText("\x01", 0, 200);  // let the highlight settle
        auto start = Clock::now();
        door.Send("\r");
        if (door.WaitForText("Would You Like To Receive It?", 0, 60000)) {
          f.packMs = MsSince(start);
          door.Send("Y");
          if (door.WaitForText("Loading External Protocol...", 0, 20000)) {
            if (gTelnet && first) ReportIdleRelay(door.Pid());
            auto begin = Clock::now();
            if (gTelnet) {
              testsupport::RunBehindTelnet(door.Fd(), home + "caller", {"rz", "-q"}, 120000);
            } else {
              Wait(Start({"rz", "-q"}, door.Fd(), door.Fd(), home + "caller"));
            }
            const double ms = MsSince(begin);
            const std::string got = home + "caller/BBSLIST.ZIP";
            if (fs::exists(got)) {
              f.doorBps = static_cast<double>(fs::file_size(got)) / (ms / 1000.0);
              f.directBps = DirectTransfer(got, home + "direct");
              std::fprintf(stderr, "run: archive %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(got)));
              ok = true;
            }
          }
        }
      }
    }
  }
  fs::remove_all(home);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  gAdMegabytes = argc > 2 ? std::atoi(argv[2]) : 0;
  gTelnet = argc > 3 && std::string(argv[3]) == "telnet";
  std::vector<double> pack, door, direct;
  for (int i = 0; i < runs; ++i) {
    Figures f;
    if (!OneRun(f, i == 0)) {
      std::fprintf(stderr, "run %d failed\n", i + 1);
      return 1;
    }
    pack.push_back(f.packMs);
    door.push_back(f.doorBps);
    direct.push_back(f.directBps);
  }
  Report("Create Lists to the size question", pack, "ms");
  Report(gTelnet ? "sz by the door to rz, telnet line (bytes/s)" : "sz by the door to rz (bytes/s)", door, "B/s");
  Report("sz to rz directly (bytes/s)", direct, "B/s");
  return 0;
}
