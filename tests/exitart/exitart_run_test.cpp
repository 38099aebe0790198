#include "tools/exitart/exitart_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>


#include "door/records/list_files.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/plain_terminal.h"
#include "tests/support/console_rows.h"
#include "tests/support/scratch_dir.h"
#include "tools/exitart/random_pick.h"
#include "tools/frame/colour_writer.h"
#include "tools/frame/exitart_config.h"
#include "tools/frame/tool_run.h"

namespace {

using namespace exitart;
using testsupport::ScratchDir;

class ExitArtRun : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallClock(&clock_);
    platform::ConsoleReset();
    platform::PlainTerminalReset();
    ColourWriterReset();
    platform::SetProgramArgs(std::vector<std::string>{dir_ / "exitart"});
    SeedRandom(7);
    cfg_.ListDir = dir_.path();
    cfg_.OutputBase = dir_ / "OUT/GOODBYE";
    cfg_.TemplateCount = 2;
    cfg_.Templates[0] = dir_ / "TEMPLAT1";
    cfg_.Templates[1] = dir_ / "TEMPLAT2";
    dir_.MakeDir("OUT");
    for (int i = 1; i <= 3; ++i) {
      store::BbsRecord r;
      r.Name = "Board " + std::to_string(i);
      r.Pay = i == 2;
      ASSERT_EQ(store::WriteIdxRecord(dir_ / "VELDRIX.IDX", i, r), 0);
    }
    dir_.Write("TEMPLAT1.ANS", "\x1b[1m%N1.8|%N2.8|%Y2\x1b[0m");
    dir_.Write("TEMPLAT1.ASC", "one %N3.7!");
    dir_.Write("TEMPLAT2.ANS", "two %N1.7!");
    dir_.Write("TEMPLAT2.ASC", "two %N2.7!");
  }
  void TearDown() override {
    platform::PlainTerminalReset();  // drops a capture that points into this test
    platform::InstallClock(nullptr);
  }

  void WriteConfig() {
    CfgBytes bytes = EncodeConfig(cfg_);
    dir_.Write("EXITART.CFG", std::string(bytes.begin(), bytes.end()));
  }
  int Run() { return RunToolBody([] { return RunExitArt(false); }); }

  static std::vector<std::string> Screen() { return testsupport::ConsoleRows(); }

  platform::VirtualClock clock_;
  ScratchDir dir_;
  ExitArtConfig cfg_;
};

TEST_F(ExitArtRun, FillsBothOutputsAndRecordsTheTemplate) {
  WriteConfig();
  std::string before = dir_.Read("EXITART.CFG");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dir_.Read("OUT/GOODBYE.ANS"), "\x1b[1mBoard 1 |Board 2 |Yes\x1b[0m");
  EXPECT_EQ(dir_.Read("OUT/GOODBYE.ASC"), "one Board 3!");
  std::string after = dir_.Read("EXITART.CFG");
  ASSERT_EQ(after.size(), 455u);
  EXPECT_EQ(after[1], 1);
  after[1] = before[1];
  EXPECT_EQ(after, before);  // nothing but LastTemplate changes

  std::vector<std::string> screen = Screen();
  std::vector<std::string> expected = {
      "Veldrix v0.04 Logoff ANSI Generator",
      "",
      "Selection Mode: Sequential",
      "Template Files: " + dir_.path() + "TEMPLAT1.A??",
      "Output Files  : " + dir_.path() + "OUT/GOODBYE.A??",
      "",
      "Generating ANSI output...100%",
      "Generating ASCII output...100%",
  };
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(platform::ConsoleCellAt(26, 7).attr, kLightCyan);  // the final 100%
}

TEST_F(ExitArtRun, NextRunTakesTheNextTemplate) {
  cfg_.LastTemplate = 1;
  WriteConfig();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dir_.Read("OUT/GOODBYE.ANS"), "two Board 1!");
  EXPECT_EQ(dir_.Read("EXITART.CFG")[1], 2);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dir_.Read("EXITART.CFG")[1], 1);
}

TEST_F(ExitArtRun, RandomModeSaysSo) {
  cfg_.RandomMode = 1;
  WriteConfig();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Screen()[2], "Selection Mode: Random");
}

TEST_F(ExitArtRun, UnusableConfigurationEndsWithCodeOne) {
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
  };
  CfgBytes refused = EncodeConfig(cfg_);
  refused[0] = 1;
  const Case cases[] = {
      {"missing", ""},
      {"status not zero", std::string(refused.begin(), refused.end())},
      {"short", std::string(100, '\0')},
  };
  for (const Case& c : cases) {
    platform::ConsoleReset();
    if (!c.bytes.empty()) dir_.Write("EXITART.CFG", c.bytes);
    EXPECT_EQ(Run(), 1) << c.name;
    std::vector<std::string> screen = Screen();
    ASSERT_EQ(screen.size(), 3u) << c.name;
    EXPECT_EQ(screen[2], "Unable to load " + dir_.path() + "EXITART.CFG!") << c.name;
    EXPECT_FALSE(dir_.Exists("OUT/GOODBYE.ANS")) << c.name;
  }
}

TEST_F(ExitArtRun, MissingListEndsWithCodeOneAfterAdvancingTheTemplate) {
  cfg_.ListDir = dir_ / "NOWHERE/";
  WriteConfig();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(dir_.Read("EXITART.CFG")[1], 1);
  std::vector<std::string> screen = Screen();
  EXPECT_EQ(screen.back(), "File Not Found: " + dir_.path() + "NOWHERE/VELDRIX.IDX");
  EXPECT_EQ(platform::ConsoleCellAt(17, static_cast<int>(screen.size())).attr, kLightRed);
  EXPECT_FALSE(dir_.Exists("OUT/GOODBYE.ANS"));
}

TEST_F(ExitArtRun, MissingAnsiTemplateStillMakesTheAsciiOutput) {
  WriteConfig();
  std::remove((dir_ / "TEMPLAT1.ANS").c_str());
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(dir_.Exists("OUT/GOODBYE.ANS"));
  EXPECT_EQ(dir_.Read("OUT/GOODBYE.ASC"), "one Board 3!");
  EXPECT_EQ(clock_.SleptMs(), 500);
  std::vector<std::string> screen = Screen();
  EXPECT_EQ(screen[6], "Generating ANSI output...");
  EXPECT_EQ(screen[7], "File Not Found: " + dir_.path() + "TEMPLAT1.ANS");
  EXPECT_EQ(screen[8], "Generating ASCII output...100%");
}

TEST_F(ExitArtRun, OutputThatCannotBeCreatedIsReported) {
  cfg_.OutputBase = dir_ / "MISSING/GOODBYE";
  WriteConfig();
  EXPECT_EQ(Run(), 0);
  std::vector<std::string> screen = Screen();
  EXPECT_EQ(screen[6], "Generating ANSI output...Error creating file!");
  EXPECT_EQ(screen[7], "");
  EXPECT_EQ(screen[8], "Generating ASCII output...Error creating file!");
}

TEST_F(ExitArtRun, LargeTemplateShowsARisingPercentage) {
  std::string big;
  for (int i = 0; i < 500; ++i) big += "Line %N1.10 of the good-bye screen\r\n";
  dir_.Write("TEMPLAT1.ANS", big);
  WriteConfig();
  platform::ThePlainTerminal().echo = true;
  std::string echoed;
  platform::ThePlainTerminal().out = [&](const std::string& bytes) { echoed += bytes; };
  EXPECT_EQ(Run(), 0);
  std::string expectedOutput;
  for (int i = 0; i < 500; ++i) expectedOutput += "Line Board 1    of the good-bye screen\r\n";
  EXPECT_EQ(dir_.Read("OUT/GOODBYE.ANS"), expectedOutput);
  // Every percentage is written in place: digits, then the cursor goes back.
  EXPECT_NE(echoed.find("  0%\x1b[4D"), std::string::npos);
  EXPECT_NE(echoed.find(" 50%\x1b[4D"), std::string::npos);
  EXPECT_NE(echoed.find("100%\x1b[4D"), std::string::npos);
  EXPECT_EQ(echoed.find("101%"), std::string::npos);
}

// The door shows GOODBYE.ANS as it finds it: killed at any point, a run
// leaves each output as it was or complete, never in part (a kill may leave
// a temporary file beside it, which nothing shows).
TEST_F(ExitArtRun, AKilledRunLeavesEachOutputWholeOldOrNew) {
  std::string big;
  for (int i = 0; i < 300; ++i) big += "Line %N1.10 of the good-bye screen\r\n";
  dir_.Write("TEMPLAT1.ANS", big);
  WriteConfig();
  const std::string config = dir_.Read("EXITART.CFG");
  std::vector<std::pair<std::string, std::string>> seen;  // after each kill
  long n = 1;
  for (;; ++n) {
    dir_.Write("EXITART.CFG", config);
    dir_.Write("OUT/GOODBYE.ANS", "old ANSI screen");
    dir_.Write("OUT/GOODBYE.ASC", "old plain screen");
    pid_t child = ::fork();
    if (child == 0) {
      platform::KillAtFileOperation(n);
      Run();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) break;
    seen.emplace_back(dir_.Read("OUT/GOODBYE.ANS"), dir_.Read("OUT/GOODBYE.ASC"));
    ASSERT_LT(n, 1000);
  }
  const std::string ans = dir_.Read("OUT/GOODBYE.ANS"), asc = dir_.Read("OUT/GOODBYE.ASC");
  EXPECT_EQ(asc, "one Board 3!");
  EXPECT_GT(n, 5);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i].first == "old ANSI screen" || seen[i].first == ans) << "killed at " << i + 1;
    EXPECT_TRUE(seen[i].second == "old plain screen" || seen[i].second == asc) << "killed at " << i + 1;
  }
}

}  // namespace
