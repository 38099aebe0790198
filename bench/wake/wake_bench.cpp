// How often the real door wakes up while a caller thinks at its main
// screen, measured from outside:
//   veldrix-wake-bench SECONDS remote   a remote session, nobody watching
//   veldrix-wake-bench SECONDS viewer   the same with a spy viewer attached
//   veldrix-wake-bench SECONDS local    a local session on a pseudo-terminal
// A wake-up is one of the door's voluntary context switches (/proc/PID/status):
// each is a sleep that ended. The door's CPU comes from /proc/PID/stat. With
// strace on the PATH a second window of the same length counts the door's
// poll() and accept4() calls (strace itself would add context switches,
// so the two windows are kept apart).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/bench_home.h"
#include "bench/support/door_line.h"
#include "platform/spy_link.h"

namespace {

using benchsupport::Clock;

// A field of /proc/PID/status ("voluntary_ctxt_switches"), -1 when absent.
long StatusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0) return std::atol(line.c_str() + name.size() + 1);
  return -1;
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // utime and stime are fields 14 and 15 of the line (12 and 13 after the name).
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::atof(field.c_str());
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Whatever keeps the door's other ends read while it idles: its line, its
// pseudo-terminal, its viewer.
using Drain = void (*)(int fd, platform::SpyClient* viewer, int ms);

void DrainFd(int fd, platform::SpyClient* viewer, int ms) {
  if (viewer != nullptr) {
    viewer->Wait(ms);
    viewer->Read();
    platform::SpyMessage message;
    while (viewer->Next(message)) {
    }
  }
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, viewer != nullptr ? 0 : ms) > 0) {
    char buffer[65536];
    (void)!::read(fd, buffer, sizeof buffer);
  }
}

void Idle(int fd, platform::SpyClient* viewer, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) DrainFd(fd, viewer, 200);
}

struct SyscallCounts {
  long polls = -1, accepts = -1, failedAccepts = -1;
};

// strace -c attached to the door for `seconds`; -1s when strace is missing.
SyscallCounts Traced(pid_t door, int fd, platform::SpyClient* viewer, int seconds) {
  SyscallCounts counts;
  if (std::system("command -v strace >/dev/null 2>&1") != 0) return counts;
  std::string out = "/tmp/veldrix-wake-bench-strace-" + std::to_string(::getpid());
  pid_t tracer = ::fork();
  if (tracer == 0) {
    std::string pid = std::to_string(door);
    ::execlp("strace", "strace", "-c", "-e", "trace=poll,ppoll,accept4,accept", "-o", out.c_str(), "-p",
             pid.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  DrainFd(fd, viewer, 500);  // strace attaches
  Idle(fd, viewer, seconds);
  ::kill(tracer, SIGINT);
  ::waitpid(tracer, nullptr, 0);
  std::ifstream summary(out);
  std::string line;
  counts = {0, 0, 0};
  while (std::getline(summary, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() < 5 || w[0].find_first_not_of("0123456789.") != std::string::npos) continue;
    long calls = std::atol(w[3].c_str());
    long errors = w.size() >= 6 ? std::atol(w[4].c_str()) : 0;
    const std::string& name = w.back();
    if (name == "poll" || name == "ppoll") counts.polls += calls;
    if (name == "accept4" || name == "accept") {
      counts.accepts += calls;
      counts.failedAccepts += errors;
    }
  }
  std::remove(out.c_str());
  return counts;
}

void Measure(const char* what, pid_t door, int fd, platform::SpyClient* viewer, int seconds) {
  DrainFd(fd, viewer, 1000);  // the first screen settles
  long wakesBefore = StatusField(door, "voluntary_ctxt_switches");
  double cpuBefore = CpuSeconds(door);
  auto start = Clock::now();
  Idle(fd, viewer, seconds);
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  long wakes = StatusField(door, "voluntary_ctxt_switches") - wakesBefore;
  double cpu = CpuSeconds(door) - cpuBefore;
  std::printf("%s: %ld wake-ups in %.1f s (%.2f per 6 s, %.2f a second), %.3f s CPU = %.3f %% of a core\n", what,
              wakes, wall, wakes * 6.0 / wall, wakes / wall, cpu, 100.0 * cpu / wall);
  SyscallCounts counts = Traced(door, fd, viewer, seconds);
  if (counts.polls >= 0) {
    std::printf("%s, under strace for another %d s: %ld poll() calls, %ld accept4() calls (%ld failed)\n", what,
                seconds, counts.polls, counts.accepts, counts.failedAccepts);
  } else {
    std::printf("(strace not installed: poll() and accept4() calls not counted)\n");
  }
  std::fflush(stdout);
}

std::string MakeHome() {
  return benchsupport::MakeDoorHome("veldrix-wake-bench", "BbsName = \"Bench Board\"\nShowLogo = no\nInactivityTimeout = 0\n",
                                    20);
}

int Remote(int seconds, bool withViewer) {
  std::string home = MakeHome();
  benchsupport::DoorLine door(home);
  if (!door.WaitForText("View BBS")) {
    std::fprintf(stderr, "no main screen:\n%s\n", door.Output().c_str());
    return 1;
  }
  platform::SpyClient viewer;
  if (withViewer) {
    std::string error;
    if (!viewer.Connect(platform::SpySocketPath(home, 1), error)) {
      std::fprintf(stderr, "no viewer: %s\n", error.c_str());
      return 1;
    }
  }
  Measure(withViewer ? "remote, a spy viewer attached" : "remote, nobody watching", door.Pid(), door.Fd(),
          withViewer ? &viewer : nullptr, seconds);
  ::kill(door.Pid(), SIGKILL);
  door.Wait();
  std::system(("rm -rf " + home).c_str());
  return 0;
}

int Local(int seconds) {
  std::string home = MakeHome();
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    if (::chdir(home.c_str()) != 0) ::_exit(126);
    std::string program = home + "veldrix";
    ::execl(program.c_str(), program.c_str(), "/L", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The local start-up shows its notices for a few seconds.
  auto settle = Clock::now() + std::chrono::seconds(4);
  while (Clock::now() < settle) DrainFd(master, nullptr, 100);
  Measure("local session", pid, master, nullptr, seconds);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  std::system(("rm -rf " + home).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  int seconds = argc >= 2 ? std::atoi(argv[1]) : 0;
  std::string mode = argc >= 3 ? argv[2] : "";
  if (seconds > 0 && mode == "remote") return Remote(seconds, false);
  if (seconds > 0 && mode == "viewer") return Remote(seconds, true);
  if (seconds > 0 && mode == "local") return Local(seconds);
  std::fprintf(stderr, "usage: veldrix-wake-bench SECONDS remote|viewer|local\n");
  return 2;
}
