// veldrix-dszlog: received files move into the target without replacing
// anything, one DSZ-style line each, and the program's exit code passes on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "door/export/transfer_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"
#include "tools/dszlog/dszlog_run.h"

namespace {

namespace fs = std::filesystem;

class DszlogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("DSZLOG", dir / "DSZLOG.TXT");
    dir.MakeDir("DATA");
  }

  int Run(const std::string& script) { return dszlog::RunDszlog({data(), "sh", "-c", script}); }
  std::string data() const { return dir / "DATA"; }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::string text = dir.Read("DSZLOG.TXT");
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
      lines.push_back(text.substr(0, at));
    return lines;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::ScratchDir dir;
  testsupport::ScopedEnv env;
};

TEST_F(DszlogTest, ReceivedFilesMoveInAndEachGetsALogLineTheDoorReads) {
  dir.Write("DATA/X", "already here");
  EXPECT_EQ(Run("printf 12345 > X; printf abc > 'my ad.ans'; printf z > .hidden"), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"X", "X.1", "hidden", "my_ad.ans"}));
  EXPECT_EQ(dir.Read("DATA/X"), "already here");
  EXPECT_EQ(dir.Read("DATA/X.1"), "12345");
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  bool sawX = false;
  for (const std::string& line : lines) {
    exporting::TransferLog log = exporting::ParseTransferLine(line);
    EXPECT_EQ(log.Status, 'Z');
    EXPECT_TRUE(fs::exists(log.FilePath)) << line;
    EXPECT_EQ(fs::path(log.FilePath).parent_path(), fs::path(data()));
    EXPECT_EQ(log.Bytes, static_cast<std::int32_t>(fs::file_size(log.FilePath)));
    if (log.FilePath == data() + "/X.1") {
      sawX = true;
      EXPECT_EQ(log.Bytes, 5);
      EXPECT_EQ(log.Cps, 5);  // a run under a second counts as one
    }
  }
  EXPECT_TRUE(sawX);
}

TEST_F(DszlogTest, FailingProgramMarksItsFilesAndPassesItsCodeOn) {
  EXPECT_EQ(Run("printf part > PART; exit 3"), 3);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], dszlog::LogLine('E', 4, 4, data() + "/PART"));
  EXPECT_EQ(Run("kill -TERM $$"), 128 + 15);
}

TEST_F(DszlogTest, NothingReceivedWritesNoLineAndLeavesNoPrivateDirectory) {
  EXPECT_EQ(Run("mkdir sub; printf x > sub/inner; exit 0"), 0);
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(dir.Exists("DSZLOG.TXT"));
  EXPECT_EQ(dszlog::RunDszlog({data(), "no-such-program-here"}), 127);
  EXPECT_TRUE(Names().empty());
}

TEST_F(DszlogTest, WithoutDszlogTheFilesStillMoveIn) {
  env.Unset("DSZLOG");
  EXPECT_EQ(Run("printf ad > AD.ANS"), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"AD.ANS"}));
  EXPECT_FALSE(dir.Exists("DSZLOG.TXT"));
}

TEST_F(DszlogTest, ARelativeDirectoryIsLoggedAsAPlainFullPath) {
  testsupport::ChangeDir inScratch(dir.path());
  EXPECT_EQ(dszlog::RunDszlog({"./DATA/", "sh", "-c", "printf ad > AD.ANS"}), 0);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(exporting::ParseTransferLine(LogLines()[0]).FilePath, data() + "/AD.ANS");
}

TEST_F(DszlogTest, UsageErrors) {
  EXPECT_EQ(dszlog::RunDszlog({}), 2);
  EXPECT_EQ(dszlog::RunDszlog({data()}), 2);
  EXPECT_EQ(dszlog::RunDszlog({dir / "missing", "true"}), 1);
}

TEST(DszlogName, SafeNames) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"AD.ANS", "AD.ANS"}, {"my ad;rm -rf.ans", "my_ad_rm_-rf.ans"}, {"..", "UPLOAD"}, {".x", "x"}, {"", "UPLOAD"}};
  for (const auto& c : cases) EXPECT_EQ(dszlog::SafeName(c.in), c.out) << c.in;
}

}  // namespace
