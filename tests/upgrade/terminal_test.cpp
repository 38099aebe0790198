// upgrade03 on a real terminal: the terminal is switched to single keys
// without echo for the question, and however the program ends, the sysop's
// terminal gets its own settings back.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::ScratchDir;

struct Pty {
  int master = -1, slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  tcflag_t LocalFlags() const {
    struct termios t {};
    tcgetattr(slave, &t);
    return t.c_lflag;
  }
  void Drain() const {
    char buffer[512];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  }
};

// upgrade03 started in `dir` with the terminal as its standard input and output.
pid_t StartUpgrade03(const Pty& pty, const std::string& dir) {
  std::string program = testsupport::ProgramPath("upgrade03");
  if (program[0] != '/') {
    char* full = realpath(program.c_str(), nullptr);
    if (full) program = full;
    free(full);
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(99);
    dup2(pty.slave, 0);
    dup2(pty.slave, 1);
    dup2(pty.slave, 2);
    close(pty.master);
    execl(program.c_str(), "upgrade03", static_cast<char*>(nullptr));
    _exit(98);
  }
  return pid;
}

// Waits (a few seconds at most) until the program has switched the terminal.
bool WaitForKeyMode(const Pty& pty) {
  for (int i = 0; i < 500; ++i) {
    pty.Drain();
    if ((pty.LocalFlags() & (ICANON | ECHO)) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int WaitEnd(pid_t pid, const Pty& pty) {
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    pty.Drain();
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(Upgrade03Terminal, TerminalSettingsComeBackHoweverTheProgramEnds) {
  struct Case {
    const char* name;
    int signal;  // 0: the sysop answers N
  };
  const Case cases[] = {{"answer N", 0}, {"Ctrl-C", SIGINT}, {"killed", SIGTERM}, {"hang-up", SIGHUP}};
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("VELDRIX.DAT", std::string(601, '\0'));
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    ASSERT_EQ(pty.LocalFlags() & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    pid_t pid = StartUpgrade03(pty, dir.path());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForKeyMode(pty)) << c.name;
    if (c.signal == 0)
      ASSERT_EQ(write(pty.master, "n", 1), 1);
    else
      kill(pid, c.signal);
    int status = WaitEnd(pid, pty);
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.name;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << " status " << status;
    }
    EXPECT_EQ(pty.LocalFlags() & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO)) << c.name;
    EXPECT_EQ(dir.Read("VELDRIX.DAT"), std::string(601, '\0')) << c.name;
    EXPECT_FALSE(dir.Exists("DAT.OLD")) << c.name;
  }
}

}  // namespace
