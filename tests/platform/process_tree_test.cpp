// The processes a child started, found through the process table, so that
// a stop ends the program behind the shell too: a process table whose
// entries vanish or cannot be read while it is walked leaves those out
// instead of ending the door.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/child_process.h"
#include "tests/support/scratch_dir.h"

namespace {

std::vector<int> Sorted(std::vector<int> pids) {
  std::sort(pids.begin(), pids.end());
  return pids;
}

// A table laid out as /proc: 10 is the shell, 11 the program it started
// (a name with spaces and a parenthesis), 12 what that program started; 13
// belongs to someone else. 14's entry cannot be read (its process ended
// while the table was walked: a read error), 15's has no stat at all.
class ProcessTable : public ::testing::Test {
 protected:
  void SetUp() override {
    Process(10, "10 (sh) S 1 10 10 0 -1\n");
    Process(11, "11 (sz ) x) S 10 10 10 0 -1\n");
    Process(12, "12 (zip) R 11 10 10 0 -1\n");
    Process(13, "13 (getty) S 1 13 13 0 -1\n");
    table.MakeDir("14");
    table.MakeDir("14/stat");
    table.MakeDir("15");
    table.MakeDir("self");
    table.Write("self/stat", "10 (sh) S 12 10 10 0 -1\n");
  }
  void Process(int pid, const std::string& stat) {
    table.MakeDir(std::to_string(pid));
    table.Write(std::to_string(pid) + "/stat", stat);
  }
  std::string Table() const { return table.path().substr(0, table.path().size() - 1); }

  testsupport::ScratchDir table;
};

TEST_F(ProcessTable, EveryProcessBelowTheOneAskedIsFoundAndUnreadableEntriesAreLeftOut) {
  EXPECT_EQ(Sorted(platform::DescendantsOf(10, Table())), (std::vector<int>{11, 12}));
  EXPECT_EQ(platform::DescendantsOf(11, Table()), (std::vector<int>{12}));
  EXPECT_TRUE(platform::DescendantsOf(12, Table()).empty());
}

TEST_F(ProcessTable, ATableThatCannotBeOpenedHasNoProcesses) {
  EXPECT_TRUE(platform::DescendantsOf(10, Table() + "/none").empty());
}

// The real table: a shell's background program is found below the shell.
TEST(ProcessTree, TheProgramAShellStartedIsFoundBelowIt) {
  const pid_t shell = ::fork();
  if (shell == 0) {
    ::execl("/bin/sh", "sh", "-c", "sleep 60 & wait", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(shell, 0);
  std::vector<int> found;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (found.empty() && std::chrono::steady_clock::now() < deadline) {
    found = platform::DescendantsOf(shell);
    if (found.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (int pid : found) ::kill(pid, SIGKILL);
  ::kill(shell, SIGKILL);
  ::waitpid(shell, nullptr, 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0], shell);
}

}  // namespace
