// The real door with files in its home that are no regular files, or that
// never end: a named pipe no one writes, a link to /dev/zero, a directory
// where a file should be. Whatever the file, the door ends by itself
// (DoorProcess::Wait kills a door that is still running at its limit, and
// the test then fails), leaves no INUSE.FLG behind, and a hang-up or the
// host's SIGTERM ends it at any point of the start-up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/door_files.h"
#include "tests/support/door_process.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::DoorProcess;

class OddFilesTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  std::string home = dir.path();

  void SetUp() override {
    dir.Write("VELDRIX.CFG", testsupport::ConfigFromText("BbsName = \"Test Board\"\nShowLogo = true\n"));
    dir.Write("DOOR.SYS", testsupport::DoorSysText());
  }

  // Past the logo's pause to the list; false when the door never gets there.
  static bool ReachList(DoorProcess& door) {
    bool pausePassed = false;
    for (int i = 0; i < 500; ++i) {
      if (door.WaitFor("Quit", 10)) return true;
      if (door.LineFd() < 0) return false;  // the door closed the line: it ended
      if (!pausePassed && door.VisibleText().find("Paused") != std::string::npos) {
        door.Send(" ");
        pausePassed = true;
      }
    }
    return false;
  }

  // Puts a file of the kind in place of `name`.
  void MakeOdd(const std::string& name, const std::string& kind) {
    const std::string path = home + name;
    std::filesystem::remove_all(path);
    if (kind == "a named pipe") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "a link to /dev/zero") {
      std::filesystem::create_symlink("/dev/zero", path);
    } else {
      std::filesystem::create_directory(path);
    }
  }
};

// Every file the door opens in a session that runs to a normal exit.
TEST_F(OddFilesTest, EveryFileTheDoorOpensMayBeNoRegularFile) {
  const char* files[] = {"VELDRIX.CFG", "DOOR.SYS",    "INUSE.FLG", "VELDRIX.LOG", "VELDRIX.LOK",
                         "VELDRIX.FLT", "VELDRIX.USR", "VELDRIX.IDX", "VELDRIX.DAT", "LOGO.ANS",
                         "GOODBYE.ANS"};
  for (const char* kind : {"a named pipe", "a link to /dev/zero", "a directory"}) {
    for (const char* name : files) {
      SCOPED_TRACE(std::string(name) + " is " + kind);
      // A fresh list each time: one case may leave files another needs.
      for (const char* f : {"VELDRIX.IDX", "VELDRIX.DAT", "VELDRIX.USR", "INUSE.FLG", "VELDRIX.LOG"})
        std::filesystem::remove_all(home + f);
      MakeOdd(name, kind);
      DoorProcess door(home, {});
      // The good-bye screen comes only at a normal exit, which pauses for
      // two seconds; every other case ends with a hang-up.
      if (ReachList(door)) {
        if (std::string(name) == "GOODBYE.ANS") {
          door.Send("Q");
          if (door.WaitFor("Exit To BBS:  Are You Sure?", 3000)) door.Send("Y");
        } else {
          door.HangUp();
        }
      }
      EXPECT_EQ(door.Wait(10000), 0) << door.VisibleText() << door.ErrorText();
      if (std::string(name) != "INUSE.FLG") {
        EXPECT_FALSE(dir.Exists("INUSE.FLG"));
      }
      if (std::string(name) == "DOOR.SYS") {
        EXPECT_NE(door.ErrorText().find("No drop file found!"), std::string::npos) << door.ErrorText();
      }
      std::filesystem::remove_all(home + name);
      SetUp();
    }
  }
}

// A VELDRIX.USR linked to /dev/zero once loaded for ever at 100 % of a
// core, deaf to SIGTERM and to a hang-up, with INUSE.FLG held. Now the
// caller gets the list, and the end signal or hang-up ends the session
// wherever the start-up is when it comes.
TEST_F(OddFilesTest, AVisitFileThatNeverEndsStillLetsTheSessionEnd) {
  MakeOdd("VELDRIX.USR", "a link to /dev/zero");
  {
    DoorProcess door(home, {});
    EXPECT_TRUE(ReachList(door)) << door.VisibleText();
    door.Signal(SIGTERM);
    EXPECT_EQ(door.Wait(5000), 0) << door.ErrorText();
    EXPECT_FALSE(dir.Exists("INUSE.FLG"));
  }
  for (int delayMs : {0, 2, 5, 10, 20, 50}) {
    SCOPED_TRACE(delayMs);
    DoorProcess door(home, {});
    ::usleep(static_cast<useconds_t>(delayMs) * 1000);
    door.HangUp();
    EXPECT_EQ(door.Wait(5000), 0) << door.ErrorText();
    EXPECT_FALSE(dir.Exists("INUSE.FLG"));
  }
}

}  // namespace
