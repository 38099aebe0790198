// The Linux FOSSIL driver on real descriptors: a socket pair (how hosts
// hand a door a pipe or socket) and a pty (how most hosts run a stdio door).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/fossil_driver.h"
#include "tests/support/pty_pair.h"

namespace {

using platform::kFossilSignature;

// The driver looks at the line at most once a millisecond.
void LetTheLineSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }

bool WaitReady(platform::FossilDriver& line) {
  for (int i = 0; i < 200; ++i) {
    if (line.Status().DataReady) return true;
    LetTheLineSettle();
  }
  return false;
}

std::string ReadAvailable(int fd) {
  std::string got;
  char buffer[4096];
  struct pollfd p = {fd, POLLIN, 0};
  while (poll(&p, 1, 30) > 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

class SocketLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    line = platform::NewDescriptorFossil(fds[0], fds[0]);
  }
  void TearDown() override {
    line.reset();
    close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
  }
  int fds[2] = {-1, -1};
  std::unique_ptr<platform::FossilDriver> line;
};

TEST_F(SocketLineTest, OutputLeavesInOnePushAndInputArrives) {
  ASSERT_EQ(line->Initialise(), kFossilSignature);
  for (char c : std::string("hello, caller")) line->Send(static_cast<unsigned char>(c));
  EXPECT_EQ(ReadAvailable(fds[1]), "");  // still buffered
  line->Push();
  EXPECT_EQ(ReadAvailable(fds[1]), "hello, caller");

  ASSERT_EQ(write(fds[1], "ok", 2), 2);
  ASSERT_TRUE(WaitReady(*line));
  EXPECT_EQ(line->Receive(), 'o');
  EXPECT_EQ(line->Receive(), 'k');
  EXPECT_EQ(line->Receive(), 0);
  EXPECT_TRUE(line->Status().Carrier);
}

TEST_F(SocketLineTest, HangUpDropsTheCarrier) {
  ASSERT_EQ(line->Initialise(), kFossilSignature);
  close(fds[1]);
  fds[1] = -1;
  bool lost = false;
  for (int i = 0; i < 200 && !lost; ++i) {
    lost = !line->Status().Carrier;
    LetTheLineSettle();
  }
  EXPECT_TRUE(lost);
  line->Send('x');  // no SIGPIPE, no crash
  line->Push();
  EXPECT_EQ(line->InputFd(), -1);
}

TEST_F(SocketLineTest, WritingToAClosedPeerDropsTheCarrier) {
  ASSERT_EQ(line->Initialise(), kFossilSignature);
  shutdown(fds[1], SHUT_RD);
  close(fds[1]);
  fds[1] = -1;
  for (int i = 0; i < 3; ++i) {
    line->Send('x');
    line->Push();
  }
  LetTheLineSettle();
  EXPECT_FALSE(line->Status().Carrier);
}

TEST_F(SocketLineTest, PurgeOutputDropsWhatIsQueued) {
  ASSERT_EQ(line->Initialise(), kFossilSignature);
  line->Send('a');
  line->PurgeOutput();
  line->Send('b');
  line->FlushOutput();
  EXPECT_EQ(ReadAvailable(fds[1]), "b");
}

TEST(ClosedLineTest, ALineThatIsNotThereDoesNotAnswer) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  close(fds[0]);
  close(fds[1]);
  auto line = platform::NewDescriptorFossil(fds[0], fds[0]);
  EXPECT_NE(line->Initialise(), kFossilSignature);
}

TEST(PtyLineTest, RawWhileClaimedAndRestoredAfter) {
  testsupport::PtyPair pty;
  ASSERT_GE(pty.slave, 0);
  const int master = pty.master, slave = pty.slave;
  struct termios before;
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  speed_t speedBefore = cfgetospeed(&before);

  auto line = platform::NewDescriptorFossil(slave, slave);
  ASSERT_EQ(line->Initialise(), kFossilSignature);
  struct termios during;
  tcgetattr(slave, &during);
  EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
  EXPECT_EQ(during.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(during.c_cflag & PARENB);
  line->SetSpeed(0x43, 300);  // a pty keeps its speed
  tcgetattr(slave, &during);
  EXPECT_EQ(cfgetospeed(&during), speedBefore);

  for (char c : std::string("\r\n\x1b[2J")) line->Send(static_cast<unsigned char>(c));
  line->FlushOutput();
  EXPECT_EQ(ReadAvailable(master), "\r\n\x1b[2J");  // raw: no CR/LF rewriting

  line->Deinitialise();
  struct termios after;
  tcgetattr(slave, &after);
  EXPECT_TRUE(after.c_lflag & ICANON);
}

// With FossilNoInit the door never calls 04h; a tty line is still a raw
// byte channel from its first use (a cooked pty echoed the caller's Down
// key back and held it until Enter), and its settings come back when the
// door is done with it.
TEST(PtyLineTest, ALineNeverInitialisedIsRawFromItsFirstUseAndRestoredAtTheEnd) {
  testsupport::PtyPair pty;
  ASSERT_GE(pty.slave, 0);
  const int master = pty.master, slave = pty.slave;

  auto line = platform::NewDescriptorFossil(slave, slave);
  line->PurgeOutput();  // the FossilNoInit start-up
  line->PurgeInput();
  struct termios during;
  ASSERT_EQ(tcgetattr(slave, &during), 0);
  EXPECT_FALSE(during.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_EQ(during.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

  ASSERT_EQ(write(master, "\x1b[B", 3), 3);  // no Enter after it
  ASSERT_TRUE(WaitReady(*line));
  std::string got;
  while (line->Status().DataReady) got += static_cast<char>(line->Receive());
  EXPECT_EQ(got, "\x1b[B");
  EXPECT_EQ(ReadAvailable(master), "");  // nothing echoed to the caller

  line.reset();  // the door ends
  struct termios after;
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
}

}  // namespace

namespace {

TEST(HangupSignalTest, ALineLeftAsTheHostSetItUpStillSeesTheHangup) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto line = platform::NewDescriptorFossil(fds[0], fds[0]);
  line->PurgeOutput();  // what the FossilNoInit start-up does instead of 04h
  line->PurgeInput();
  EXPECT_TRUE(line->Status().Carrier);
  raise(SIGHUP);
  EXPECT_FALSE(line->Status().Carrier);
  close(fds[0]);
  close(fds[1]);
}

TEST(HangupSignalTest, SighupDropsTheCarrierWithoutEndingTheProgram) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto line = platform::NewDescriptorFossil(fds[0], fds[0]);
  ASSERT_EQ(line->Initialise(), platform::kFossilSignature);
  EXPECT_TRUE(line->Status().Carrier);
  raise(SIGHUP);
  EXPECT_FALSE(line->Status().Carrier);
  close(fds[0]);
  close(fds[1]);
}

TEST(HangupSignalTest, ClaimingTheLineAgainDoesNotForgetAHangup) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto line = platform::NewDescriptorFossil(fds[0], fds[0]);
  ASSERT_EQ(line->Initialise(), platform::kFossilSignature);
  line->Deinitialise();  // an external program has the line now
  raise(SIGHUP);         // and the caller hangs up meanwhile
  EXPECT_EQ(line->Initialise(), platform::kFossilSignature);
  EXPECT_FALSE(line->Status().Carrier);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace

namespace {

// A caller whose connection stalls takes no more output; the host then ends
// the node with SIGTERM, and the door must see it instead of waiting in
// write() until the host kills it with the in-use flag still in place.
TEST(HangupSignalTest, SigtermEndsAWriteToALineThatTakesNothing) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  int small = 4096;
  setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  auto line = platform::NewDescriptorFossil(fds[0], fds[0]);
  ASSERT_EQ(line->Initialise(), platform::kFossilSignature);
  ASSERT_TRUE(line->Status().Carrier);

  std::thread host([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(getpid(), SIGTERM);
  });
  // Should the write never end, the peer goes away after a while so the
  // test fails instead of hanging.
  std::atomic<bool> done{false};
  std::thread watchdog([peer = fds[1], &done] {
    for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) shutdown(peer, SHUT_RDWR);
  });
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1 << 20 && line->Status().Carrier; ++i) line->Send('x');
  line->Push();
  auto took = std::chrono::steady_clock::now() - start;
  done = true;
  host.join();
  watchdog.join();
  EXPECT_LT(took, std::chrono::seconds(2));
  EXPECT_FALSE(line->Status().Carrier);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
