#include "platform/console_presenter.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/console_viewer.h"
#include "tests/support/caller_screen.h"
#include "tests/support/scratch_dir.h"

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
  ::setenv("TERM", "xterm", 1);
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

// The sysop's terminal after the session: the text it had before the
// door when no shell ran; after a console shell, the shell's output is
// gone as well (the screen is cleared before the console's last text).
TEST(ConsolePresenter, TheTerminalIsLeftCleanAfterAConsoleShell) {
  ::setenv("TERM", "xterm", 1);
  const char* oldShell = std::getenv("SHELL");
  const std::string savedShell = oldShell != nullptr ? oldShell : "";
  testsupport::ScratchDir dir;
  dir.Write("shell", "#!/bin/sh\necho SHELL-OUTPUT\n");
  ::chmod((dir / "shell").c_str(), 0755);
  ::setenv("SHELL", (dir / "shell").c_str(), 1);
  for (const bool shell : {false, true}) {
    SCOPED_TRACE(shell ? "after a shell" : "no shell");
    int master = -1, slave = -1;
    struct winsize size = {25, 80, 0, 0};
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    testsupport::CallerScreen sysop(25);
    sysop.EnableAlternateScreen();
    sysop.FeedUtf8("$ ./veldrix /L\r\n");
    platform::ConsoleReset();
    platform::ConsoleWriteText("THE LIST");
    ASSERT_TRUE(platform::PresenterStart(slave, slave));
    if (shell) {
      EXPECT_EQ(platform::RunShellAtViewer(), platform::ShellOutcome::Ran);
      const std::string during = Drain(master);
      EXPECT_NE(during.find("SHELL-OUTPUT"), std::string::npos);
      sysop.FeedUtf8(during);
    }
    platform::ConsoleReset();  // the eject clears the console
    platform::ConsoleWriteText("LAST WORDS");
    platform::PresenterStop();
    sysop.FeedUtf8(Drain(master));
    std::string rows;
    for (int y = 1; y <= 25; ++y) rows += sysop.RowText(y) + "\n";
    EXPECT_EQ(rows.find("SHELL-OUTPUT"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("THE LIST"), std::string::npos) << rows;
    EXPECT_NE(rows.find("LAST WORDS"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("$ ./veldrix /L") != std::string::npos, !shell) << rows;
    ::close(master);
    ::close(slave);
  }
  if (oldShell != nullptr) {
    ::setenv("SHELL", savedShell.c_str(), 1);
  } else {
    ::unsetenv("SHELL");
  }
  platform::ConsoleReset();
}

}  // namespace
