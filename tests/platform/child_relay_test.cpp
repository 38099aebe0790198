// A child program run with a relay: its own channel, relayed to and from
// the line while it runs, its last bytes delivered, a hang-up or a stop
// ending it, a tty line raw meanwhile and restored after.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/child_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/wait_until.h"

namespace {

using Clock = std::chrono::steady_clock;

// The test's translation: the child's 'x' goes out as "XX"; the line's 'y'
// never reaches the child, and its '?' is answered on the line with '!'.
class MarkingRelay : public platform::ChildRelay {
 public:
  void FromChild(std::string_view bytes, std::string& toLine) override {
    for (char c : bytes) toLine += c == 'x' ? std::string("XX") : std::string(1, c);
  }
  void FromLine(std::string_view bytes, std::string& toChild, std::string& toLine) override {
    for (char c : bytes) {
      if (c == '?') toLine += '!';
      if (c != 'y') toChild += c;
    }
  }
};

// Reads what the line's other end has received, up to `size` bytes or
// until nothing more comes for `quietMs`.
std::string Drain(int fd, std::size_t size = 1 << 30, int quietMs = 200) {
  std::string got;
  char buffer[65536];
  while (got.size() < size) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, quietMs) <= 0) break;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shell either runs the program in its own place and dies of the
// SIGTERM, or waits for it and reports the signal as exit code 128 + 15
// when the program's SIGTERM lands first: both are an ending by SIGTERM.
bool EndedBySigterm(int exitStatus) { return exitStatus == (0x200 | SIGTERM) || exitStatus == 128 + SIGTERM; }

class ChildRelayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    line_ = {fds_[0], fds_[0], &relay_};
  }
  void TearDown() override {
    if (fds_[0] >= 0) close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  platform::ChildRun Run(const std::string& command, const std::function<bool()>& stop = {}) {
    return platform::RunChild("/bin/sh", command, line_, stop);
  }
  void Caller(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  MarkingRelay relay_;
  int fds_[2] = {-1, -1};
  platform::ChildLine line_;
  testsupport::ScratchDir dir_;
};

TEST_F(ChildRelayRun, BothWaysPassTheRelayAndTheChildsLastBytesArriveBeforeItReturns) {
  Caller("hi?y\n");
  const platform::ChildRun run =
      Run("read l; printf '%s|' \"$l\" > " + dir_.path() + "GOT; printf 'ax'; exit 7");
  EXPECT_EQ(run.startError, 0);
  EXPECT_EQ(run.exitStatus, 7);
  EXPECT_EQ(FileText(dir_.path() + "GOT"), "hi?|");
  EXPECT_EQ(Drain(fds_[1]), "!aXX");
}

// More than the channel and the line hold at once, both ways at the same
// time: nothing lost, nothing reordered, and the child ends.
TEST_F(ChildRelayRun, ALargeStreamBothWaysArrivesWhole) {
  std::string data;
  for (int i = 0; data.size() < 1500000; ++i) data += static_cast<char>("abcdefghijklmnopqrstuvw0123456789\n"[i % 34]);
  std::string echoed;
  std::thread caller([&] {
    std::size_t sent = 0;
    char buffer[65536];
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (echoed.size() < data.size() && Clock::now() < deadline) {
      pollfd p = {fds_[1], static_cast<short>(POLLIN | (sent < data.size() ? POLLOUT : 0)), 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (p.revents & POLLIN) {
        const ssize_t n = read(fds_[1], buffer, sizeof buffer);
        if (n <= 0) break;
        echoed.append(buffer, static_cast<std::size_t>(n));
      }
      if ((p.revents & POLLOUT) && sent < data.size()) {
        const ssize_t n = send(fds_[1], data.data() + sent, std::min<std::size_t>(data.size() - sent, 65536),
                               MSG_DONTWAIT);
        if (n > 0) sent += static_cast<std::size_t>(n);
      }
    }
  });
  const platform::ChildRun run = Run("head -c " + std::to_string(data.size()));
  caller.join();
  EXPECT_EQ(run.exitStatus, 0);
  ASSERT_EQ(echoed.size(), data.size());
  EXPECT_TRUE(echoed == data);
}

TEST_F(ChildRelayRun, AHangUpOfTheLineEndsTheChild) {
  std::thread hangUp([&] {
    testsupport::WaitUntil([&] { return dir_.Exists("RUNNING"); });
    close(fds_[1]);
    fds_[1] = -1;
  });
  const auto start = Clock::now();
  const platform::ChildRun run = Run("touch " + dir_.path() + "RUNNING; sleep 30");
  hangUp.join();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(EndedBySigterm(run.exitStatus)) << run.exitStatus;
}

std::atomic<bool> gSignalled{false};
void OnUsr1(int) { gSignalled = true; }

// A signal to the door (the host ending it) is looked at while the relay
// waits, and ends the child when the door says so.
TEST_F(ChildRelayRun, AStopAskedOnASignalEndsTheChild) {
  struct sigaction action {}, previous {};
  action.sa_handler = OnUsr1;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, &previous);
  gSignalled = false;
  const pthread_t self = pthread_self();
  std::thread host([self, this] {
    testsupport::WaitUntil([&] { return dir_.Exists("RUNNING"); });
    pthread_kill(self, SIGUSR1);
  });
  const auto start = Clock::now();
  const platform::ChildRun run =
      Run("touch " + dir_.path() + "RUNNING; sleep 30", [] { return gSignalled.load(); });
  host.join();
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(EndedBySigterm(run.exitStatus)) << run.exitStatus;
}

TEST_F(ChildRelayRun, AChildThatCannotStartIsReportedAndNothingIsRelayed) {
  const platform::ChildRun run = platform::RunChild("/no/such/shell", "exit 0", line_);
  EXPECT_EQ(run.startError, 2);
  EXPECT_EQ(Drain(fds_[1], 1, 50), "");
}

// The relay reads the tty itself: raw, the caller's CR comes as it is and
// the child's LF goes out as it is; afterwards the tty is as it was.
TEST(ChildRelayTty, ATtyLineIsRawWhileRelayedAndGetsItsSettingsBack) {
  testsupport::PtyPair pty;
  ASSERT_GE(pty.slave, 0);
  const int master = pty.master, slave = pty.slave;
  struct termios before {};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  testsupport::ScratchDir dir;
  // Typed once the relay has made the tty raw: a cooked tty would have
  // made the CR an LF on arrival.
  std::thread caller([master, slave] {
    testsupport::WaitUntil([slave] {
      struct termios now {};
      return tcgetattr(slave, &now) == 0 && !(now.c_lflag & ICANON);
    });
    EXPECT_EQ(write(master, "q\r", 2), 2);
  });
  MarkingRelay relay;
  const platform::ChildRun run = platform::RunChild(
      "/bin/sh", "head -c 2 > " + dir.path() + "GOT; printf 'a\\nb'", {slave, slave, &relay});
  caller.join();
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(FileText(dir.path() + "GOT"), "q\r");
  EXPECT_EQ(Drain(master, 3), "a\nb");
  struct termios after {};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

}  // namespace
