#include "platform/console_presenter.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/console_viewer.h"
#include "tests/support/caller_screen.h"
#include "tests/support/scoped_env.h"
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

// The sysop's terminal of a size, as a test holds it: the presenter draws
// on the slave end; what it drew is read from the master end into a
// terminal screen of that height (80 columns at most here). TERM is put
// back afterwards.
class SmallTerminal {
 public:
  SmallTerminal(int cols, int rows) : screen_(rows) {
    env_.Set("TERM", "xterm");
    struct winsize size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    opened_ = ::openpty(&master_, &slave_, nullptr, nullptr, &size) == 0;
    platform::ConsoleReset();
  }
  ~SmallTerminal() {
    platform::PresenterStop();
    Drain(master_);
    if (opened_) {
      ::close(master_);
      ::close(slave_);
    }
    platform::ConsoleReset();
  }
  bool Start() { return opened_ && platform::PresenterStart(slave_, slave_); }
  // Reads what the presenter drew; the drawn bytes so far.
  std::string Take() {
    std::string bytes = Drain(master_);
    screen_.FeedUtf8(bytes);
    return bytes;
  }
  std::string Row(int y) const { return screen_.RowText(y); }

 private:
  testsupport::ScopedEnv env_;  // TERM
  int master_ = -1, slave_ = -1;
  bool opened_ = false;
  testsupport::CallerScreen screen_;
};

struct SizeCase {
  const char* name;
  int cols, rows;
  int noticeRow;  // 0: no notice
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class TerminalSize : public testing::TestWithParam<SizeCase> {};

// The console's status line is row 25: a sysop whose terminal cannot show
// it is told so once, instead of the line going missing unnoticed.
TEST_P(TerminalSize, ATerminalTooSmallForTheStatusLineIsToldOnce) {
  const SizeCase& c = GetParam();
  SmallTerminal terminal(c.cols, c.rows);
  platform::ConsoleGotoXY(1, 25);
  platform::ConsoleWriteText("STATUS LINE");
  ASSERT_TRUE(terminal.Start());
  const std::string drawn = terminal.Take();
  const std::string notice = "This terminal is " + std::to_string(c.cols) + "x" +
                             std::to_string(c.rows) + ": the console needs 80x25 to show its status line.";
  // What fits of it, as a row reads without its trailing blanks.
  const std::string shown = notice.substr(0, notice.find_last_not_of(' ', static_cast<std::size_t>(c.cols) - 1) + 1);
  if (c.noticeRow == 0) {
    EXPECT_EQ(drawn.find("This terminal is"), std::string::npos);
    EXPECT_NE(drawn.find("STATUS LINE"), std::string::npos);
    return;
  }
  EXPECT_EQ(terminal.Row(c.noticeRow), shown);

  // Drawing elsewhere leaves the notice; it is not drawn again.
  platform::ConsoleGotoXY(1, 1);
  platform::ConsoleWriteText("TOP ROW");
  platform::PresenterRefresh();
  EXPECT_EQ(terminal.Take().find("This terminal is"), std::string::npos);
  EXPECT_EQ(terminal.Row(1), "TOP ROW");
  EXPECT_EQ(terminal.Row(c.noticeRow), shown);

  // Drawing on its row takes the whole row back, and it stays told.
  if (c.noticeRow <= 25) {
    platform::ConsoleGotoXY(3, c.noticeRow);
    platform::ConsoleWriteText("DOOR");
    platform::PresenterRefresh();
    terminal.Take();
    EXPECT_EQ(terminal.Row(c.noticeRow), c.noticeRow == 25 ? "STDOOR LINE" : "  DOOR");
    platform::ConsoleGotoXY(1, 2);
    platform::ConsoleWriteText("SECOND");
    platform::PresenterRefresh();
    EXPECT_EQ(terminal.Take().find("This terminal is"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSize,
                         testing::Values(SizeCase{"EightyByTwentyFour", 80, 24, 24},
                                         SizeCase{"SeventyNineByTwentyFive", 79, 25, 25},
                                         SizeCase{"NarrowAndTall", 60, 30, 26},
                                         SizeCase{"EightyByTwentyFive", 80, 25, 0},
                                         SizeCase{"Larger", 80, 50, 0}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                           return std::string(info.param.name);
                         });

// The sysop's terminal after the session: the text it had before the
// door when no shell ran; after a console shell, the shell's output is
// gone as well (the screen is cleared before the console's last text).
TEST(ConsolePresenter, TheTerminalIsLeftCleanAfterAConsoleShell) {
  testsupport::ScopedEnv env;
  env.Set("TERM", "xterm");
  testsupport::ScratchDir dir;
  dir.Write("shell", "#!/bin/sh\necho SHELL-OUTPUT\n");
  ::chmod((dir / "shell").c_str(), 0755);
  env.Set("SHELL", dir / "shell");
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
  platform::ConsoleReset();
}

}  // namespace
