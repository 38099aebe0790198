// The built programs, run as a sysop runs them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/wait_until.h"

namespace {

using testsupport::ProgramPath;
using testsupport::RunShell;
using testsupport::ScratchDir;

TEST(Programs, ExitcfgWithoutATerminalSaysSo) {
  ScratchDir dir;
  EXPECT_EQ(RunShell("cd " + dir.path() + " && " + ProgramPath("exitcfg") + " < /dev/null > /dev/null 2>&1"), 1);
  EXPECT_FALSE(dir.Exists("EXITART.CFG"));
}

// Reads what the program sends to its terminal until it ends; its exit
// status, or -1 when it had to be killed.
int ReadUntilEnd(pid_t pid, int master, std::string& seen) {
  for (int i = 0; i < 500; ++i) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(master, buffer, sizeof buffer)) > 0) seen.append(buffer, static_cast<size_t>(n));
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      while ((n = read(master, buffer, sizeof buffer)) > 0) seen.append(buffer, static_cast<size_t>(n));
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// A save that fails (here: the file-size limit, which holds for root as
// well as a read-only directory holds for others) is reported on the
// sysop's terminal once the form has given it back, not only on the form.
TEST(Programs, ExitcfgReportsASaveItCouldNotMakeOnTheTerminal) {
  ScratchDir dir;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &size);
  std::string program = ProgramPath("exitcfg");
  if (program[0] != '/') {
    char* full = realpath(program.c_str(), nullptr);
    if (full) program = full;
    free(full);
  }
  std::string slaveName = ptsname(master);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0 || chdir(dir.path().c_str()) != 0) _exit(99);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    setenv("TERM", "xterm", 1);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    execl(program.c_str(), "exitcfg", static_cast<char*>(nullptr));
    _exit(98);
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  std::string seen;
  // The form is up once the first field's help shows.
  EXPECT_TRUE(testsupport::WaitUntil([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(master, buffer, sizeof buffer)) > 0) seen.append(buffer, static_cast<size_t>(n));
    return seen.find("Directory where Veldrix") != std::string::npos;
  })) << seen;
  ASSERT_EQ(write(master, "\x1b", 1), 1);
  int status = ReadUntilEnd(pid, master, seen);
  close(master);
  ASSERT_TRUE(WIFEXITED(status)) << seen;
  EXPECT_NE(WEXITSTATUS(status), 0);
  std::size_t report = seen.find("Runtime error " + std::to_string(WEXITSTATUS(status)) + " at EXITART.CFG.");
  EXPECT_NE(report, std::string::npos) << seen;
  // After the form: curses has left the terminal's alternate screen.
  EXPECT_GT(report, seen.rfind("\x1b[?1049l")) << seen;
}

}  // namespace
