// A child program that has the caller's line itself (no relay): the door
// reads none of the line meanwhile, but watches it, so a hang-up ends a
// program that ignores the line, as the relay does on a telnet line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "tests/support/pty_pair.h"

namespace {

// The shell either dies of the SIGTERM itself or reports its program's
// death by it as 128 + 15: both are an ending by SIGTERM.
bool EndedBySigterm(int exitStatus) { return exitStatus == (0x200 | SIGTERM) || exitStatus == 128 + SIGTERM; }

// The program (a sleep) once kept the door until it ended by itself.
TEST(ChildOnTheLine, AHangUpEndsAChildThatIgnoresTheLine) {
  for (bool terminal : {false, true}) {
    for (bool during : {false, true}) {
      SCOPED_TRACE(std::string(terminal ? "a terminal line" : "a socket") +
                   (during ? ", hung up while the child runs" : ", hung up before it starts"));
      testsupport::PtyPair pty;
      int pair[2] = {-1, -1};
      int lineFd = -1, callerFd = -1;
      if (terminal) {
        ASSERT_GE(pty.slave, 0);
        lineFd = pty.slave;
        callerFd = pty.master;
        pty.master = -1;  // the caller's end is closed below
      } else {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        lineFd = pair[0];
        callerFd = pair[1];
      }
      std::thread hangUp;
      if (during) {
        hangUp = std::thread([callerFd] {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          close(callerFd);
        });
      } else {
        close(callerFd);
      }
      const platform::ChildRun run = platform::RunChild("/bin/sh", "sleep 5", {lineFd, lineFd});
      if (hangUp.joinable()) hangUp.join();
      EXPECT_TRUE(EndedBySigterm(run.exitStatus)) << run.exitStatus;
      if (pair[0] >= 0) close(pair[0]);
    }
  }
}

// A program that ignores SIGTERM as well once kept the door past the
// hang-up until it ended by itself; it is killed after a short grace.
TEST(ChildOnTheLine, AHangUpKillsAChildThatIgnoresSigterm) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // The caller hangs up once the program ignores SIGTERM (it says so on the line).
  std::thread hangUp([caller = pair[1]] {
    char ready = 0;
    ssize_t got = read(caller, &ready, 1);
    (void)got;
    close(caller);
  });
  const platform::ChildRun run =
      platform::RunChild("/bin/sh", "trap '' TERM HUP; printf r; exec sleep 10", {pair[0], pair[0]});
  hangUp.join();
  EXPECT_EQ(run.exitStatus, 0x200 | SIGKILL);
  close(pair[0]);
}

// While the caller stays, the child has the line to itself: what the
// caller sends reaches it whole, and its own exit status is kept.
TEST(ChildOnTheLine, WhileTheCallerStaysTheChildReadsTheLineAndEndsByItself) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  ASSERT_EQ(write(pair[1], "go\n", 3), 3);
  const platform::ChildRun run =
      platform::RunChild("/bin/sh", "read word; [ \"$word\" = go ] && exit 7; exit 1", {pair[0], pair[0]});
  EXPECT_EQ(run.exitStatus, 7);
  close(pair[0]);
  close(pair[1]);
}

}  // namespace
