// The port facade and its FOSSIL back end, on the fake line: which FOSSIL
// functions the door calls, with which codes.
#include <gtest/gtest.h>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/serial/fossil_port.h"
#include "door/serial/port_layer.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "platform/local_keyboard.h"
#include "tests/support/door_state.h"

namespace {

using testsupport::TermTest;
using Calls = std::vector<std::string>;

TEST(FossilSpeedCodeTest, CodesForEachSpeed) {
  struct Case {
    std::int32_t baud;
    std::uint8_t code;
  } cases[] = {{300, 0x40},   {600, 0x60},   {1200, 0x80},  {2400, 0xA0},  {4800, 0xC0},
               {9600, 0xE0},  {19200, 0x00}, {38400, 0x20}, {57600, 0x40}, {76800, 0x60},
               {115200, 0x80}, {14400, 0x00}, {28800, 0x00}, {0, 0x00}};
  for (const Case& c : cases) EXPECT_EQ(serial::FossilSpeedCode(c.baud), c.code) << c.baud;
}

TEST_F(TermTest, AcquireInitialisesAndSetsTheCallersSpeed) {
  term::PortRelease();
  line.calls.clear();
  session::TheSession().Baud = 28800;
  EXPECT_TRUE(term::PortAcquire());
  EXPECT_EQ(line.calls, (Calls{"05", "04", "00:03"}));
}

TEST_F(TermTest, ALockedSpeedWins) {
  line.calls.clear();
  session::WritableConfig().LockedBaud = 38400;
  term::PortAcquire();
  EXPECT_EQ(line.calls, (Calls{"05", "04", "00:23"}));
}

TEST_F(TermTest, FossilNoInitOnlyPurges) {
  session::WritableConfig().FossilNoInit = 1;
  line.calls.clear();
  EXPECT_TRUE(term::PortAcquire());
  EXPECT_EQ(line.calls, (Calls{"09", "0A"}));
  line.calls.clear();
  term::TerminalExitHook();
  EXPECT_EQ(line.calls, (Calls{"08"}));  // drained, left initialised for the host
}

TEST_F(TermTest, FossilNoInitNeverDeinitialisesAroundAnExternalProgram) {
  session::WritableConfig().FossilNoInit = 1;
  line.calls.clear();
  term::PortAcquire();
  term::SendText("before");
  term::PortRelease();  // an external program runs here
  term::PortAcquire();
  serial::PortClose(1);
  term::TerminalExitHook();
  EXPECT_EQ(line.calls, (Calls{"09", "0A", "08", "09", "0A", "08"}));
  EXPECT_EQ(line.sent, "before");
}

TEST_F(TermTest, ADriverThatDoesNotAnswerIsNotReady) {
  line.initAnswer = 0x0000;
  EXPECT_FALSE(term::PortAcquire());
  EXPECT_FALSE(serial::PortReady());
}

TEST_F(TermTest, ReleaseDrainsAndClosesOnce) {
  line.calls.clear();
  term::SendText("bye");
  term::PortRelease();
  EXPECT_EQ(line.calls, (Calls{"08", "05"}));
  EXPECT_EQ(line.sent, "bye");
  term::PortRelease();
  term::TerminalExitHook();
  EXPECT_EQ(line.calls, (Calls{"08", "05"}));
}

TEST_F(TermTest, ExitHookDrainsAndClosesAnOpenPort) {
  term::SendText("last words");
  line.calls.clear();
  term::TerminalExitHook();
  EXPECT_EQ(line.calls, (Calls{"08", "05"}));
  EXPECT_EQ(line.sent, "last words");
}

TEST_F(TermTest, ExitHookLeavesTheLineAloneInALocalSession) {
  LocalCaller();
  line.calls.clear();
  term::TerminalExitHook();
  EXPECT_TRUE(line.calls.empty());
}

TEST_F(TermTest, PurgeSerialPurgesBothWays) {
  line.Type("xyz");
  term::SendText("unsent");
  line.calls.clear();
  term::PurgeSerial();
  EXPECT_EQ(line.calls, (Calls{"09", "0A"}));
  EXPECT_EQ(line.Output(), "");
  EXPECT_FALSE(serial::PortByteWaiting());
}

TEST_F(TermTest, PurgeSerialAlsoDropsACallersByteHeldBehindALocalKey) {
  line.Type("r");
  platform::LocalKeyboardPush("l");
  EXPECT_EQ(term::GetKey(), 'l');  // the caller's "r" waits for the next pass
  term::PurgeSerial();
  EXPECT_FALSE(term::KeyWaiting());
  line.Type("n", 100);
  EXPECT_EQ(term::GetKey(), 'n');
}

TEST_F(TermTest, WithoutTheFossilBackEndNothingWorks) {
  serial::UseUart();
  line.Type("a");
  EXPECT_FALSE(serial::PortInit(1));
  serial::PortSend('x');
  EXPECT_FALSE(serial::PortByteWaiting());
  EXPECT_EQ(serial::PortReceive(), 0);
  EXPECT_FALSE(serial::PortCarrier());
  EXPECT_EQ(line.Output(), "");
}

// The local session's line: whatever the fake line does, the local back
// end has carrier, takes every byte and has no input, and never calls the
// FOSSIL functions.
TEST_F(TermTest, TheLocalLineTakesEverythingAndHasNoInput) {
  serial::UseLocal();
  line.calls.clear();
  line.DropCarrier();
  line.Type("a");
  EXPECT_TRUE(serial::PortInit(1));
  serial::PortSetSpeed(2400);
  serial::PortSend('x');
  term::SendText("hello");
  EXPECT_TRUE(serial::PortCarrier());
  EXPECT_FALSE(serial::PortByteWaiting());
  EXPECT_EQ(serial::PortReceive(), 0);
  serial::PortPush();
  serial::PortDrain();
  serial::PortPurge();
  serial::PortCloseAll();
  EXPECT_TRUE(line.calls.empty());
  EXPECT_EQ(line.Output(), "");
  EXPECT_TRUE(line.InputPending());
}

TEST_F(TermTest, ReceiveWithNothingWaitingGivesZero) {
  EXPECT_FALSE(serial::PortByteWaiting());
  EXPECT_EQ(serial::PortReceive(), 0);
  line.Type("a");
  EXPECT_TRUE(serial::PortByteWaiting());
  EXPECT_EQ(serial::PortReceive(), 'a');
}

TEST(PortTableTest, BuiltInTableAndInstalling) {
  serial::ResetPortLayer();
  serial::PortTable table = serial::PortTableGet();
  EXPECT_EQ(table.Address, (std::array<std::uint16_t, 4>{0x3F8, 0x2F8, 0x3E8, 0x2E8}));
  EXPECT_EQ(table.Irq, (std::array<std::uint8_t, 4>{4, 3, 4, 3}));
  table.Irq[0] = 5;
  serial::PortTableSet(table);
  EXPECT_EQ(serial::ThePortLayer().Table.Irq[0], 5);
  EXPECT_EQ(serial::PortTableGet().Irq[0], 4);
  EXPECT_EQ(serial::ThePortLayer().Selected, serial::Backend::Uart);
}

}  // namespace
