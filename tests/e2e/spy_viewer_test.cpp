// The spy viewer end to end: the real door in a remote session on a
// socketpair, the real veldrix-spy on a pseudo-terminal of 80x25 as the
// sysop's window. What the sysop sees is that terminal's screen.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/caller_screen.h"
#include "tests/support/door_files.h"
#include "tests/support/door_process.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::CallerScreen;
using testsupport::DoorProcess;

// veldrix-spy on a pty of its own (a session of its own, so the test's
// terminal is never touched).
class SpyProcess {
 public:
  SpyProcess(const std::string& home, const std::vector<std::string>& args = {},
             const std::string& shell = "/bin/sh")
      : screen_(25) {
    struct winsize size = {25, 80, 0, 0};
    std::string program = testsupport::ProgramPath("veldrix-spy");
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      ::setenv("TERM", "xterm", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      ::setenv("SHELL", shell.c_str(), 1);
      ::setenv("PS1", "spy-shell> ", 1);
      ::setenv("VELDRIX_HOME", home.c_str(), 1);
      std::vector<char*> argv = {const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
  }
  ~SpyProcess() {
    if (pid_ > 0 && exitCode_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  void Send(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

  // Reads the viewer's output until `row` of its screen holds `text` (any
  // row when 0).
  bool WaitFor(const std::string& text, int row = 0, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      for (int y = 1; y <= 25; ++y)
        if ((row == 0 || row == y) && screen_.RowText(y).find(text) != std::string::npos) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      ReadSome(50);
    }
  }
  // Waits for the viewer to end; its exit code (-1 after the time-out).
  int Wait(int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        ReadSome(0);
        return exitCode_;
      }
      ReadSome(50);
    }
    return -1;
  }
  const std::string& Output() const { return output_; }
  CallerScreen& Screen() { return screen_; }

 private:
  void ReadSome(int timeoutMs) {
    struct pollfd p = {master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return;
    char buffer[8192];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    std::string bytes(buffer, static_cast<std::size_t>(n));
    output_ += bytes;
    screen_.FeedUtf8(bytes);
  }

  int pid_ = -1;
  int master_ = -1;
  int exitCode_ = -1;
  std::string output_;
  CallerScreen screen_;
};

class SpyViewerTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  std::string home = dir.path();

  void SetUp() override {
    dir.Write("VELDRIX.CFG",
              testsupport::ConfigFromText("BbsName = \"Test Board\"\nSysopName = \"Sam Sysop\"\nShowLogo = false\n"));
    testsupport::DoorSysCaller caller;
    caller.level = "0";
    dir.Write("DOOR.SYS", testsupport::DoorSysText(caller));
  }
  bool SocketExists() { return std::filesystem::exists(home + "SPY1.SOCK"); }
};

TEST_F(SpyViewerTest, TheSysopWatchesChatsAndEjectsFromTheViewer) {
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("BBS Name")) << door.ErrorText();
  ASSERT_TRUE(SocketExists());
  EXPECT_EQ(std::filesystem::status(home + "SPY1.SOCK").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  SpyProcess spy(home);
  // The caller's screen and the status line with the caller and the speed.
  ASSERT_TRUE(spy.WaitFor("BBS Name", 3)) << spy.Output();
  ASSERT_TRUE(spy.WaitFor("Ann Lee", 25));
  EXPECT_TRUE(spy.WaitFor("28800", 25));
  EXPECT_TRUE(spy.WaitFor("ZAV BBS Lister v0.04", 1));

  // A second viewer is refused and the first stays.
  {
    SpyProcess second(home);
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(second.Output().find("Node 1 already has a viewer attached."), std::string::npos)
        << second.Output();
  }

  // Alt-C from the viewer: both sides type, the caller ends it.
  spy.Send("\x1b" "c");
  ASSERT_TRUE(door.WaitFor("Chat Mode"));
  spy.Send("hi from the sysop");
  ASSERT_TRUE(door.WaitFor("hi from the sysop"));
  door.Send("hello back");
  EXPECT_TRUE(spy.WaitFor("hello back", 14)) << spy.Output();
  EXPECT_TRUE(spy.WaitFor("hi from the sysop", 3));
  door.Send("\x1b");
  EXPECT_TRUE(spy.WaitFor("BBS Name", 3));

  // Alt-J runs the shell in the viewer's terminal while the caller waits.
  spy.Send("\x1b" "j");
  ASSERT_TRUE(door.WaitFor("SysOp Has Shelled To DOS...  Please Wait..."));
  ASSERT_TRUE(spy.WaitFor("Type EXIT to return to Veldrix.", 1)) << spy.Output();
  ASSERT_TRUE(spy.WaitFor("spy-shell>")) << spy.Output();  // the shell reads the terminal now
  spy.Send("echo SHELL-$((6*7))\r");
  EXPECT_TRUE(spy.WaitFor("SHELL-42")) << spy.Output();
  spy.Send("exit\r");
  EXPECT_TRUE(spy.WaitFor("Ann Lee", 25)) << spy.Output();
  EXPECT_TRUE(spy.WaitFor("BBS Name", 3));

  // Alt-T from the viewer ejects the caller; the viewer learns the session ended.
  spy.Send("\x1b" "t");
  EXPECT_TRUE(door.WaitFor("Returning You To Test Board"));
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_EQ(spy.Wait(), 0);
  EXPECT_FALSE(SocketExists());
  EXPECT_NE(dir.Read("VELDRIX.LOG").find("User ejected from Veldrix by SysOp."), std::string::npos);
  EXPECT_NE(dir.Read("CHAT.LOG").find("S> hi from the sysop"), std::string::npos);
  EXPECT_NE(dir.Read("VELDRIX.LOG").find("SysOp returned from DOS shell."), std::string::npos);
}

// Ctrl-C typed while the shell runs reaches the shell alone, also a shell
// that keeps no process group of its own (here cat, once it says it reads
// the terminal): it ends, and the viewer and the door carry on.
TEST_F(SpyViewerTest, CtrlCInTheShellReachesOnlyTheShell) {
  dir.Write("cat-shell", "#!/bin/sh\necho cat-ready\nexec cat\n");
  std::filesystem::permissions(home + "cat-shell", std::filesystem::perms::owner_all);
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("BBS Name")) << door.ErrorText();
  SpyProcess spy(home, {}, home + "cat-shell");
  ASSERT_TRUE(spy.WaitFor("BBS Name", 3)) << spy.Output();
  spy.Send("\x1b" "j");
  ASSERT_TRUE(spy.WaitFor("cat-ready")) << spy.Output();
  spy.Send("typed to cat\r");
  ASSERT_TRUE(spy.WaitFor("typed to cat")) << spy.Output();  // cat reads the terminal
  spy.Send("\x03");
  EXPECT_TRUE(spy.WaitFor("BBS Name", 3)) << spy.Output();
  EXPECT_TRUE(spy.WaitFor("Ann Lee", 25));
  spy.Send("\x1d");
  EXPECT_EQ(spy.Wait(), 0);
  EXPECT_NE(dir.Read("VELDRIX.LOG").find("SysOp returned from DOS shell."), std::string::npos);
}

TEST_F(SpyViewerTest, DetachingLeavesTheSessionRunning) {
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("BBS Name")) << door.ErrorText();
  {
    SpyProcess spy(home);
    ASSERT_TRUE(spy.WaitFor("BBS Name", 3)) << spy.Output();
    spy.Send("\x1d");  // Ctrl-]
    EXPECT_EQ(spy.Wait(), 0);
  }
  // The caller goes on, and a new viewer can attach.
  SpyProcess again(home);
  EXPECT_TRUE(again.WaitFor("BBS Name", 3)) << again.Output();
  door.Send("q");
  ASSERT_TRUE(door.WaitFor("Are You Sure"));
  door.Send("y");
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_FALSE(SocketExists());
}

// A paste larger than one message takes reaches the door as keys and
// leaves the viewer attached.
TEST_F(SpyViewerTest, ALargePasteKeepsTheViewerAttached) {
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("BBS Name")) << door.ErrorText();
  SpyProcess spy(home);
  ASSERT_TRUE(spy.WaitFor("BBS Name", 3)) << spy.Output();
  spy.Send(std::string(9000, '~'));  // no command on the list
  spy.Send("\x1d");
  EXPECT_EQ(spy.Wait(10000), 0);
  EXPECT_NE(spy.Output().find("detached from node 1; the session goes on"), std::string::npos) << spy.Output();
  EXPECT_EQ(spy.Output().find("has ended"), std::string::npos);
}

// A door that finds something at its socket path that it will not replace
// runs without a spy link and says so in its log.
TEST_F(SpyViewerTest, ASocketPathTheDoorWillNotReplaceIsLogged) {
  dir.Write("SPY1.SOCK", "the sysop's own file");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("BBS Name")) << door.ErrorText();
  std::string log = dir.Read("VELDRIX.LOG");
  const std::string wrap = "\r\n" + std::string(18, ' ');  // a long line goes on indented
  for (std::size_t at; (at = log.find(wrap)) != std::string::npos;) log.erase(at, wrap.size());
  EXPECT_NE(log.find("No spy link for this session: " + home + "SPY1.SOCK is not a socket; it was left alone."),
            std::string::npos)
      << log;
  EXPECT_EQ(dir.Read("SPY1.SOCK"), "the sysop's own file");
  SpyProcess spy(home);
  EXPECT_EQ(spy.Wait(), 1);
  EXPECT_NE(spy.Output().find("SPY1.SOCK is not a socket, not a door's spy socket: not attaching"),
            std::string::npos)
      << spy.Output();
}

TEST_F(SpyViewerTest, AStaleSocketIsReplacedAndAMissingSessionIsReported) {
  {
    SpyProcess none(home);
    EXPECT_EQ(none.Wait(), 1);
    EXPECT_NE(none.Output().find("no remote session is running there"), std::string::npos)
        << none.Output();
  }
  // A killed session's socket stays behind; the next session replaces it.
  {
    DoorProcess killed(home, {});
    ASSERT_TRUE(killed.WaitFor("BBS Name"));
    killed.Signal(SIGKILL);
    killed.Wait();
  }
  ASSERT_TRUE(SocketExists());
  std::filesystem::remove(home + "INUSE.FLG");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("BBS Name")) << door.ErrorText();
  SpyProcess spy(home);
  EXPECT_TRUE(spy.WaitFor("BBS Name", 3)) << spy.Output();
}

}  // namespace
