#include "platform/console_presenter.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "tests/support/scoped_env.h"

namespace {

// Everything the presenter has written to the terminal so far.
std::string Drain(int master) {
  std::string text;
  char buffer[4096];
  struct pollfd p = {master, POLLIN, 0};
  while (::poll(&p, 1, 50) == 1) {
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// The sysop starts the door in a narrow window and then widens it: the part
// of the screen that did not fit before must appear, without the door
// drawing anything new.
TEST(ConsolePresenter, AWindowThatGrowsIsRepaintedAtItsNewSize) {
  testsupport::ScopedEnv env;
  env.Set("TERM", "xterm");
  int master = -1, slave = -1;
  struct winsize narrow = {10, 40, 0, 0};
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &narrow), 0);
  platform::ConsoleReset();
  platform::ConsoleGotoXY(1, 1);
  platform::ConsoleWriteText("LEFTSIDE");
  platform::ConsoleGotoXY(60, 1);
  platform::ConsoleWriteText("RIGHTSIDE");
  ASSERT_TRUE(platform::PresenterStart(slave, slave));
  std::string before = Drain(master);
  EXPECT_NE(before.find("LEFTSIDE"), std::string::npos);
  EXPECT_EQ(before.find("RIGHTSIDE"), std::string::npos);

  struct winsize wide = {25, 80, 0, 0};
  ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &wide), 0);
  ::raise(SIGWINCH);  // the kernel tells only the terminal's foreground group
  platform::PresenterRefresh();
  EXPECT_NE(Drain(master).find("RIGHTSIDE"), std::string::npos);

  platform::PresenterStop();
  Drain(master);
  ::close(master);
  ::close(slave);
  platform::ConsoleReset();
}

}  // namespace
