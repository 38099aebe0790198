// Environment detection, giving idle time away, and the door's clock.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "door/context/door_session.h"
#include "door/serial/port_layer.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fossil_driver.h"
#include "tests/support/door_state.h"

namespace {

using testsupport::TermTest;
using namespace term;

TEST(MultitaskerTest, KindsAndTheirMessages) {
  struct Case {
    std::uint8_t kind;
    const char* message;
  } cases[] = {{0, "No Multiplexer Detected"},       {1, "DESQview Detected"},
               {2, "Windows 3.xx Detected"},         {3, "OS/2 Detected"},
               {4, "Win/NT Detected"},               {5, "Dos 5.0 with Network Detected"},
               {6, "Dos 5.0+ Detected"},             {7, "Linux Detected"}};
  for (const Case& c : cases) EXPECT_EQ(MultitaskerMessage(c.kind), c.message);
}

TEST_F(TermTest, DetectionReportsLinuxOnTheLocalConsoleOnly) {
  DetectMultitasker();
  DesqviewAware();
  EXPECT_EQ(TheMultitasker().MultitaskerKind, kLinux);
  EXPECT_FALSE(TheMultitasker().DesqviewAwareFlag);
  ShowMultitasker();
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 14), "Linux Detected");
  EXPECT_EQ(platform::ConsoleWhereY(), 2);
  EXPECT_EQ(Sent().find("Linux"), std::string::npos);
}

// No other node waits on a DOS multitasker: the start-up's slice sends
// what is queued and yields, without waiting for anything.
TEST_F(TermTest, TheStartUpsSliceSendsWithoutWaiting) {
  DetectMultitasker();
  SendText("queued");
  std::int64_t before = clock.SleptMs();
  ShowMultitasker();
  EXPECT_EQ(clock.SleptMs() - before, 0);
  EXPECT_EQ(line.sent, "queued");
}

TEST_F(TermTest, TickSecondsFollowsTheClock) {
  clock.Set(1996, 6, 1, 0, 0, 0);
  EXPECT_DOUBLE_EQ(TickSeconds(), 0.0);
  clock.Set(1996, 6, 1, 23, 59, 59);
  EXPECT_DOUBLE_EQ(TickSeconds(), 86399.0);
  clock.Advance(1500);
  EXPECT_NEAR(TickSeconds(), 0.5, 0.01);  // past midnight it starts again
}

// The line is looked at no more than once a millisecond while the door
// polls it, but a key wait that begins looks at once: a key already there
// is read without any slice first.
TEST(KeyWaitLineTest, AKeyAlreadyWaitingIsReadWithoutASlice) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto line = platform::NewDescriptorFossil(fds[0], fds[0]);
  ASSERT_EQ(line->Initialise(), platform::kFossilSignature);
  platform::InstallFossilDriver(line.get());
  platform::VirtualClock clock;
  platform::InstallClock(&clock);
  testsupport::ResetAllDoorState();
  session::TheSession().MinutesLeft = 60;
  serial::UseFossil();
  PortAcquire();
  StartInputClock();
  for (char key : std::string("abc")) {
    EXPECT_FALSE(KeyWaiting());  // a look at the line just now: nothing yet
    ASSERT_EQ(write(fds[1], &key, 1), 1);
    std::int64_t before = clock.SleptMs();
    EXPECT_EQ(GetKey(), key);
    EXPECT_EQ(clock.SleptMs() - before, 0);
  }
  platform::InstallClock(nullptr);
  platform::InstallFossilDriver(nullptr);
  testsupport::ResetAllDoorState();
  close(fds[0]);
  close(fds[1]);
}

TEST_F(TermTest, ATimeSliceSendsWhatIsQueued) {
  SendText("queued");
  EXPECT_EQ(line.sent, "");
  std::int64_t before = clock.SleptMs();
  GiveTimeSlice();
  EXPECT_EQ(line.sent, "queued");
  EXPECT_EQ(clock.SleptMs() - before, kTimeSliceMs);
}

// On the real clock the slice blocks in poll(): the full slice when the
// line is quiet, and not at all when the caller has typed something.
TEST(RealTimeSliceTest, ReturnsAtOnceWhenTheCallerTypes) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto line = platform::NewDescriptorFossil(fds[0], fds[0]);
  ASSERT_EQ(line->Initialise(), platform::kFossilSignature);
  platform::InstallFossilDriver(line.get());
  platform::InstallClock(nullptr);
  testsupport::ResetAllDoorState();

  auto timed = [] {
    auto start = std::chrono::steady_clock::now();
    GiveTimeSlice();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  EXPECT_GE(timed(), kTimeSliceMs - 1.0);
  ASSERT_EQ(write(fds[1], "k", 1), 1);
  EXPECT_LT(timed(), kTimeSliceMs / 2.0);

  platform::InstallFossilDriver(nullptr);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
