// The UART back end on the emulated 8250s and 8259s: what the driver leaves
// in the chips, its rings, the interrupt handler and the shared-IRQ rules,
// and the port facade over it.
#include "door/serial/uart_port.h"

#include <gtest/gtest.h>

#include "door/serial/port_layer.h"
#include "platform/clock.h"
#include "platform/emulated_pc.h"
#include "platform/termination.h"
#include "tests/support/door_state.h"

namespace {

using namespace serial;

void EarlierHandler() {}

class UartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.AddUart(0x3F8, 4);
    pc.AddUart(0x2F8, 3);
    pc.AddUart(0x3E8, 4);
    pc.AddUart(0x2E8, 10);  // COM4 moved to the second controller
    pc.SetVector(0x0C, EarlierHandler);
    platform::InstallPcPorts(&pc);
    platform::InstallClock(&clock);
    ResetPortLayer();
    UartSetTable({0x3F8, 0x2F8, 0x3E8, 0x2E8}, {4, 3, 4, 10});
  }
  void TearDown() override {
    ResetPortLayer();
    platform::InstallPcPorts(nullptr);
    platform::InstallClock(nullptr);
  }
  platform::EmulatedPc pc;
  platform::VirtualClock clock;
};

TEST_F(UartTest, TheSpeedBecomesADivisorAndTheLineControlTheFrame) {
  ASSERT_TRUE(UartOpen(1, 2048, 2048));
  struct Case {
    std::int32_t baud;
    int divisor;
  } speeds[] = {{110, 384}, {300, 384}, {2400, 48}, {9600, 12}, {28800, 4},
                {115200, 1}, {230400, 1}};
  for (const Case& c : speeds) {
    UartSetSpeed(1, c.baud, 8, 'N', 1);
    EXPECT_EQ(pc.Divisor(0x3F8), c.divisor) << c.baud;
    EXPECT_EQ(pc.LineControl(0x3F8), 0x03) << c.baud;  // divisor latch off again
  }
  struct Frame {
    int data;
    char parity;
    int stop;
    std::uint8_t lcr;
  } frames[] = {{8, 'N', 1, 0x03}, {7, 'E', 1, 0x1A}, {7, 'O', 2, 0x0E},
                {5, 'M', 1, 0x28}, {6, 'S', 2, 0x3D}, {9, 'X', 1, 0x03}};
  for (const Frame& f : frames) {
    UartSetSpeed(1, 2400, f.data, f.parity, f.stop);
    EXPECT_EQ(pc.LineControl(0x3F8), f.lcr) << f.data << f.parity << f.stop;
  }
  EXPECT_EQ(pc.ModemControl(0x3F8), 0x0B);  // DTR, RTS, OUT2
}

TEST_F(UartTest, TwoPortsOnOneIrqShareTheHandlerUntilTheLastCloses) {
  ASSERT_TRUE(UartOpen(1, 16, 16));
  ASSERT_TRUE(UartOpen(3, 16, 16));
  EXPECT_EQ(pc.GetVector(0x0C), UartInterrupt);
  EXPECT_EQ(pc.PicMask(0) & 0x10, 0);
  UartClose(1);
  EXPECT_EQ(pc.GetVector(0x0C), UartInterrupt);
  EXPECT_EQ(pc.PicMask(0) & 0x10, 0);
  pc.Receive(0x3E8, 'z');  // COM3 still hears its line
  EXPECT_EQ(UartReceive(3), 'z');
  UartClose(3);
  EXPECT_EQ(pc.GetVector(0x0C), EarlierHandler);
  EXPECT_EQ(pc.PicMask(0) & 0x10, 0x10);
}

TEST_F(UartTest, APortOpensClosesAndOpensAgain) {
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(UartOpen(2, 16, 16)) << round;
    EXPECT_FALSE(UartOpen(2, 16, 16));  // already open
    EXPECT_EQ(pc.GetVector(0x0B), UartInterrupt);
    UartSendWaiting(2, static_cast<unsigned char>('a' + round));
    EXPECT_EQ(pc.TakeSent(0x2F8), std::string(1, static_cast<char>('a' + round)));
    UartClose(2);
    EXPECT_EQ(pc.PicMask(0) & 0x08, 0x08);
    EXPECT_EQ(pc.ModemControl(0x2F8), 0x0B);  // DTR stays up for the host
  }
  EXPECT_FALSE(UartOpen(0, 16, 16));
  EXPECT_FALSE(UartOpen(5, 16, 16));
}

TEST_F(UartTest, AnIrqOnTheSecondControllerUnmasksTheCascade) {
  ASSERT_TRUE(UartOpen(4, 16, 16));
  EXPECT_EQ(pc.GetVector(0x72), UartInterrupt);
  EXPECT_EQ(pc.PicMask(0) & 0x04, 0);
  EXPECT_EQ(pc.PicMask(1) & 0x04, 0);
  pc.Receive(0x2E8, 'q');
  pc.Receive(0x2E8, 'r');  // delivered only after an end-of-interrupt to both
  EXPECT_EQ(UartReceive(4), 'q');
  EXPECT_EQ(UartReceive(4), 'r');
  UartClose(4);
  EXPECT_EQ(pc.PicMask(1) & 0x04, 0x04);
  EXPECT_EQ(pc.PicMask(0) & 0x04, 0);  // the cascade stays as it is
}

// Open together, each port hears its own line to the end, and each gets
// back the interrupt-enable register it had before its own open.
TEST_F(UartTest, PortsOnBothControllersOpenTogetherKeepTheirOwnLines) {
  pc.Out(0x3F9, 0x01);  // COM1's register as something before the door left it
  ASSERT_TRUE(UartOpen(4, 16, 16));
  ASSERT_TRUE(UartOpen(1, 16, 16));
  for (char c : std::string("st")) pc.Receive(0x2E8, static_cast<unsigned char>(c));
  EXPECT_EQ(UartReceive(4), 's');
  EXPECT_EQ(UartReceive(4), 't');  // the second controller got its end-of-interrupt
  for (char c : std::string("uv")) pc.Receive(0x3F8, static_cast<unsigned char>(c));
  EXPECT_EQ(UartReceive(1), 'u');
  EXPECT_EQ(UartReceive(1), 'v');
  UartClose(1);
  EXPECT_EQ(pc.InterruptEnable(0x3F8), 0x01);
  UartClose(4);
  EXPECT_EQ(pc.InterruptEnable(0x2E8), 0x00);
}

TEST_F(UartTest, TheInputRingKeepsItsFlagsAndDropsWhatDoesNotFit) {
  ASSERT_TRUE(UartOpen(1, 4, 4));
  const UartRing& input = TheUart().Ports[0].Input;
  EXPECT_FALSE(UartByteWaiting(1));
  EXPECT_EQ(UartReceive(1), 0);
  for (char c : std::string("abcd")) pc.Receive(0x3F8, static_cast<unsigned char>(c));
  EXPECT_TRUE(input.Full);
  EXPECT_TRUE(UartByteWaiting(1));  // also when the ring has just been filled
  pc.Receive(0x3F8, 'e');
  EXPECT_TRUE(input.Overflow);
  std::string got;
  while (UartByteWaiting(1)) got += static_cast<char>(UartReceive(1));
  EXPECT_EQ(got, "abcd");
  EXPECT_TRUE(input.Empty);
  EXPECT_FALSE(input.Full);
  pc.Receive(0x3F8, 'f');
  EXPECT_TRUE(UartByteWaiting(1));
  EXPECT_EQ(UartReceive(1), 'f');
}

TEST_F(UartTest, TheOutputRingFillsWhileNoInterruptComesAndEmptiesWhenOneDoes) {
  ASSERT_TRUE(UartOpen(1, 4, 4));
  const UartRing& output = TheUart().Ports[0].Output;
  pc.Out(0x21, static_cast<std::uint8_t>(pc.PicMask(0) | 0x10));  // IRQ 4 held off
  for (char c : std::string("wxyz")) EXPECT_TRUE(UartSendNoWait(1, static_cast<unsigned char>(c)));
  EXPECT_TRUE(output.Full);
  EXPECT_FALSE(UartSendNoWait(1, '!'));
  EXPECT_TRUE(output.Overflow);
  EXPECT_EQ(pc.TakeSent(0x3F8), "");
  pc.Out(0x21, static_cast<std::uint8_t>(pc.PicMask(0) & ~0x10));
  EXPECT_EQ(pc.TakeSent(0x3F8), "wxyz");
  EXPECT_TRUE(output.Empty);
  EXPECT_FALSE(output.Full);
  EXPECT_FALSE(output.Overflow);
  EXPECT_EQ(pc.InterruptEnable(0x3F8) & 0x02, 0);  // the transmit interrupt is off again
}

TEST_F(UartTest, AnAddressWithoutAUartIsRefused) {
  UartSetTable({0x3F8, 0x2F8, 0x3E8, 0x1000}, {4, 3, 4, 5});
  EXPECT_FALSE(UartOpen(4, 16, 16));
  EXPECT_EQ(pc.GetVector(0x0D), pc.GetVector(0x0E));  // nothing was installed
}

TEST_F(UartTest, TheFacadeDrivesTheCallersLineThroughTheUart) {
  UseUart();
  ASSERT_TRUE(PortInit(1));
  PortSetSpeed(2400);
  EXPECT_EQ(pc.Divisor(0x3F8), 48);
  for (char c : std::string("hello")) PortSend(static_cast<unsigned char>(c));
  PortDrain();
  EXPECT_EQ(pc.TakeSent(0x3F8), "hello");
  pc.Receive(0x3F8, 'k');
  EXPECT_TRUE(PortByteWaiting());
  EXPECT_EQ(PortReceive(), 'k');
  pc.Receive(0x3F8, 'x');
  PortPurge();
  EXPECT_FALSE(PortByteWaiting());
  EXPECT_TRUE(PortCarrier());
  pc.SetCarrier(0x3F8, false);
  EXPECT_FALSE(PortCarrier());
  PortCloseAll();
  EXPECT_FALSE(UartIsOpen(1));
}

TEST_F(UartTest, ACarrierLostWhileWaitingToSendEndsTheProgramAtOnce) {
  UseUart();
  ASSERT_TRUE(PortInit(2));
  pc.SetClearToSend(0x2F8, false);
  pc.SetCarrier(0x2F8, false);
  EXPECT_EQ(testsupport::ExitCodeOf([] { PortSend('x'); }), 0);
  EXPECT_EQ(pc.TakeSent(0x2F8), "");
}

}  // namespace
