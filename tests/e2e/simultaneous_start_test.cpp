// Nodes started at the same instant: each real door is held before it
// starts on a named pipe until the test releases all of them at once, so
// their in-use checks meet. Exactly one may get in. VELDRIX_START_TRIALS
// repeats the trials for a longer run by hand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/support/door_files.h"
#include "tests/support/door_process.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::DoorProcess;

std::string DoorSysText(int node) {
  testsupport::DoorSysCaller caller;
  caller.name = "CALLER NUMBER" + std::to_string(node);
  return testsupport::DoorSysText(caller);
}

// Opens the writing end of each node's pipe once every door waits on it,
// then writes and closes all of them together.
void Release(const std::vector<std::string>& pipes) {
  std::vector<int> fds;
  for (const std::string& pipe : pipes) {
    int fd = -1;
    for (int i = 0; i < 2000 && fd < 0; ++i) {
      fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(fd, 0) << pipe << " never opened by its door";
    fds.push_back(fd);
  }
  for (int fd : fds) EXPECT_EQ(::write(fd, "go", 2), 2);
  for (int fd : fds) ::close(fd);
}

class SimultaneousStartTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  std::string home = dir.path();
  void SetUp() override {
    dir.Write("VELDRIX.CFG", testsupport::ConfigFromText("ShowLogo = false\n"));
  }

  // One trial of `nodes` doors; returns how many got in.
  int Trial(int nodes) {
    std::filesystem::remove(home + "INUSE.FLG");
    std::vector<std::string> pipes;
    std::vector<std::unique_ptr<DoorProcess>> doors;
    for (int n = 1; n <= nodes; ++n) {
      std::string dir = home + "node" + std::to_string(n) + "/";
      std::filesystem::create_directories(dir);
      this->dir.Write("node" + std::to_string(n) + "/DOOR.SYS", DoorSysText(n));
      std::filesystem::remove(dir + "GATE");
      EXPECT_EQ(::mkfifo((dir + "GATE").c_str(), 0600), 0);
      pipes.push_back(dir + "GATE");
      doors.push_back(std::make_unique<DoorProcess>(
          home, std::vector<std::string>{"/P" + dir, "/N" + std::to_string(n)}, "",
          testsupport::DoorLine::Socket, -1, dir + "GATE"));
    }
    Release(pipes);
    int admitted = 0;
    for (auto& door : doors) {
      // Either the notice or the list, whichever this door reaches.
      for (int i = 0; i < 500; ++i) {
        door->WaitFor("Quit", 10);
        if (door->VisibleText().find("Quit") != std::string::npos) {
          ++admitted;
          break;
        }
        if (door->VisibleText().find("Please Try Again Later.") != std::string::npos) break;
      }
    }
    for (auto& door : doors) door->HangUp();
    for (auto& door : doors) EXPECT_EQ(door->Wait(3000), 0);
    return admitted;
  }
};

TEST_F(SimultaneousStartTest, ExactlyOneOfTheNodesStartedTogetherGetsIn) {
  const char* more = std::getenv("VELDRIX_START_TRIALS");
  int rounds = more ? std::atoi(more) : 2;
  int wrong = 0, trials = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int nodes = 2; nodes <= 4; ++nodes) {
      int admitted = Trial(nodes);
      ++trials;
      if (admitted != 1) ++wrong;
      EXPECT_EQ(admitted, 1) << nodes << " nodes, round " << round;
    }
  }
  std::printf("%d trials of 2-4 nodes, %d with other than one node in\n", trials, wrong);
}

}  // namespace
