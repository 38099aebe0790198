// A remote session with a spy viewer attached, measured from outside: the
// real door on a socketpair as the caller's line, a viewer on its spy
// socket that reads every screen the door sends.
//   idle SECONDS   CPU the door uses while the caller thinks and the
//                  status line's clock ticks on the viewer
//   keys COUNT     time from a caller's key to the viewer's updated screen
//                  (the screen message's arrival at the viewer's socket)
//   viewer COUNT   the same to the real veldrix-spy's terminal: until the
//                  viewer has drawn the moved marker on its pseudo-terminal
//   burst BYTES    a viewer sends BYTES of one-key messages at once; time
//                  until the door has taken them all and answers the
//                  caller's next key
// Usage: veldrix-spy-bench BIN_DIR idle SECONDS | keys COUNT | viewer COUNT | burst BYTES
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "bench/support/door_line.h"
#include "platform/spy_link.h"
#include "tests/support/door_files.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Door {
  std::string home;
  std::unique_ptr<benchsupport::DoorLine> process;
  pid_t pid = -1;
  int line = -1;  // the caller's end
};

std::string ReadAvailable(int fd, int waitMs) {
  std::string text;
  auto end = Clock::now() + std::chrono::milliseconds(waitMs);
  char buffer[8192];
  for (;;) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.find("Harbour Lights") != std::string::npos) return text;
      continue;
    }
    if (Clock::now() >= end) return text;
    ::usleep(2000);
  }
}

bool StartDoor(Door& door) {
  door.home = (std::filesystem::temp_directory_path() / ("veldrix-spy-bench-" + std::to_string(::getpid()))).string() + "/";
  std::filesystem::remove_all(door.home);
  std::filesystem::create_directories(door.home);
  std::ofstream(door.home + "VELDRIX.CFG", std::ios::binary)
      << testsupport::ConfigFromText("BbsName = \"Bench Board\"\nShowLogo = false\nInactivityTimeout = 0\n");
  testsupport::DoorSysCaller caller{"COM1:", "28800", "BENCH CALLER", "0", "999", "GR"};
  std::ofstream(door.home + "DOOR.SYS", std::ios::binary) << testsupport::DoorSysText(caller);
  door.process = std::make_unique<benchsupport::DoorLine>(door.home);
  door.pid = door.process->Pid();
  door.line = door.process->Fd();
  std::string first = ReadAvailable(door.line, 10000);
  if (first.find("Harbour Lights") != std::string::npos) return true;
  std::fprintf(stderr, "the door sent: %s\n", first.c_str());
  return false;
}

void StopDoor(Door& door) {
  door.process.reset();  // a door still running is killed
  std::filesystem::remove_all(door.home);
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t close = text.rfind(')');
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = close + 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += text[i];
    }
  }
  // utime and stime are fields 14 and 15 of the line (11 and 12 after the name).
  double ticks = std::atof(fields[11].c_str()) + std::atof(fields[12].c_str());
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Reads the screens that arrived; the number of screen messages. With a
// row, counts only screens whose marker (a blue background at column 1)
// stands on that row.
int DrainScreens(platform::SpyClient& viewer, int markerRow = 0) {
  int screens = 0;
  viewer.Read();
  platform::SpyMessage message;
  while (viewer.Next(message)) {
    if (message.type != platform::kSpyScreen) continue;
    std::size_t attr = static_cast<std::size_t>((markerRow - 1) * 80 * 2 + 1);
    if (markerRow == 0 || (static_cast<unsigned char>(message.payload[attr]) >> 4) == 1) ++screens;
  }
  return screens;
}

int Idle(Door& door, platform::SpyClient& viewer, int seconds) {
  DrainScreens(viewer);
  double before = CpuSeconds(door.pid);
  auto start = Clock::now();
  int screens = 0;
  while (Clock::now() - start < std::chrono::seconds(seconds)) {
    viewer.Wait(100);
    screens += DrainScreens(viewer);
  }
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  double cpu = CpuSeconds(door.pid) - before;
  std::printf("idle with the spy viewer attached: %.3f s CPU in %.1f s = %.3f %% of a core; "
              "%d screens reached the viewer (%.1f a second)\n",
              cpu, wall, 100.0 * cpu / wall, screens, screens / wall);
  return 0;
}

void PrintTimes(const char* what, std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s, %zu keys: median %.2f ms, 90th %.2f ms, max %.2f ms\n", what, ms.size(),
              ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
}

int Keys(Door& door, platform::SpyClient& viewer, int count) {
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    viewer.Wait(50);
    DrainScreens(viewer);
    const char* key = i % 2 == 0 ? "\x1b[B" : "\x1b[A";  // Down, Up: the marker moves
    int markerRow = i % 2 == 0 ? 6 : 5;
    auto sent = Clock::now();
    (void)!::write(door.line, key, 3);
    int screens = 0;
    while (screens == 0 && Clock::now() - sent < std::chrono::seconds(2)) {
      viewer.Wait(5);
      screens = DrainScreens(viewer, markerRow);
    }
    if (screens == 0) {
      std::fprintf(stderr, "no screen after key %d\n", i);
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    ReadAvailable(door.line, 0);
  }
  PrintTimes("caller's key to the viewer's updated screen", ms);
  return 0;
}

// Reads the viewer's terminal output until it holds `text` or the time is up.
bool PtyShows(int master, const std::string& text, int timeoutMs, std::string& seen) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[8192];
  while (seen.find(text) == std::string::npos) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return false;
    struct pollfd p = {master, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) continue;
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// The real veldrix-spy on an 80x25 pseudo-terminal. A marker move repaints
// rows 5 and 6, so the entry number "002" in the viewer's output (the clock
// never draws it) is the updated screen as the sysop sees it.
int Viewer(const std::string& bin, Door& door, int count) {
  struct winsize size = {25, 80, 0, 0};
  int master = -1;
  std::string program = bin + "/veldrix-spy";
  pid_t spy = ::forkpty(&master, nullptr, nullptr, &size);
  if (spy == 0) {
    ::setenv("TERM", "xterm", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("VELDRIX_HOME", door.home.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string seen;
  int rc = 0;
  if (!PtyShows(master, "Harbour Lights", 10000, seen)) {
    std::fprintf(stderr, "the viewer showed no screen\n");
    rc = 1;
  }
  std::vector<double> ms;
  for (int i = 0; i < count && rc == 0; ++i) {
    seen.clear();
    PtyShows(master, "\x01", 50, seen);  // what the viewer still draws of the last key
    seen.clear();
    const char* key = i % 2 == 0 ? "\x1b[B" : "\x1b[A";
    auto sent = Clock::now();
    (void)!::write(door.line, key, 3);
    if (!PtyShows(master, "002", 2000, seen)) {
      std::fprintf(stderr, "the viewer drew nothing after key %d\n", i);
      rc = 1;
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    ReadAvailable(door.line, 0);
  }
  if (rc == 0) PrintTimes("caller's key to the screen drawn by veldrix-spy", ms);
  ::kill(spy, SIGKILL);
  ::waitpid(spy, nullptr, 0);
  ::close(master);
  return rc;
}

// A viewer speaking the wire format by hand, so that it can send a burst of
// small messages (veldrix-spy gathers keys into few).
int Burst(Door& door, int bytes) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", platform::SpySocketPath(door.home, 1).c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::fprintf(stderr, "cannot attach to the door\n");
    return 1;
  }
  std::string burst;
  while (burst.size() < static_cast<std::size_t>(bytes)) burst += platform::EncodeSpyMessage(platform::kSpyKeys, "~");
  // The door's screens are read (and thrown away) meanwhile, as a viewer does.
  bool sending = true;
  std::thread reader([&] {
    char buffer[8192];
    while (sending || ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0)
      if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) ::usleep(1000);
  });
  // Everything the caller was sent so far is read first (the list shows
  // "002" too): quiet for half a second.
  for (char buffer[8192];;) {
    struct pollfd p = {door.line, POLLIN, 0};
    if (::poll(&p, 1, 500) <= 0 || ::recv(door.line, buffer, sizeof buffer, 0) <= 0) break;
  }
  auto start = Clock::now();
  (void)!::send(fd, burst.data(), burst.size(), 0);
  (void)!::write(door.line, "\x1b[B", 3);  // Down: the marker moves, the rows are sent again
  // The marker's move sends the new entry number, "002", to the caller.
  std::string seen;
  bool answered = false;
  for (char buffer[8192]; !answered && Clock::now() - start < std::chrono::seconds(60);) {
    struct pollfd p = {door.line, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    ssize_t n = ::recv(door.line, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    answered = seen.find("002") != std::string::npos;
  }
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  sending = false;
  reader.join();
  ::close(fd);
  if (!answered) {
    std::fprintf(stderr, "the caller's key was not answered within 60 s\n");
    return 1;
  }
  std::printf("a burst of %zu bytes (%zu one-key messages) from a viewer: the caller's next key "
              "answered after %.3f s\n",
              burst.size(), burst.size() / 4, s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: veldrix-spy-bench BIN_DIR idle SECONDS | keys COUNT | viewer COUNT | burst BYTES\n");
    return 2;
  }
  Door door;
  if (!StartDoor(door)) {
    std::fprintf(stderr, "the door did not start\n");
    StopDoor(door);
    return 1;
  }
  if (std::string(argv[2]) == "burst") {
    int rc = Burst(door, std::atoi(argv[3]));
    StopDoor(door);
    return rc;
  }
  if (std::string(argv[2]) == "viewer") {
    int rc = Viewer(argv[1], door, std::atoi(argv[3]));
    StopDoor(door);
    return rc;
  }
  platform::SpyClient viewer;
  std::string error;
  if (!viewer.Connect(platform::SpySocketPath(door.home, 1), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    StopDoor(door);
    return 1;
  }
  int rc = std::string(argv[2]) == "idle" ? Idle(door, viewer, std::atoi(argv[3]))
                                          : Keys(door, viewer, std::atoi(argv[3]));
  StopDoor(door);
  return rc;
}
