#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace {

TEST(TerminalRestore, GivesTheSysopsTerminalBackAfterACrash) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios before;
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ECHO);
  platform::RememberTerminal(slave, slave);
  struct termios raw = before;
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);

  platform::RestoreTerminalNow();
  struct termios after;
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_TRUE(after.c_lflag & ECHO);
  EXPECT_TRUE(after.c_lflag & ICANON);
  struct pollfd p = {master, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  char buffer[64];
  ssize_t n = ::read(master, buffer, sizeof buffer);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)).substr(0, 8), "\x1b[?1049l");

  platform::RestoreTerminalNow();  // once only: nothing more is written
  EXPECT_EQ(::poll(&p, 1, 0), 0);
  ::close(master);
  ::close(slave);
}

}  // namespace
