// The built programs, run as a sysop runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "door/records/list_files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tools/frame/exitart_config.h"

namespace {

using testsupport::ScratchDir;
std::string Exitart() { return testsupport::ProgramPath("exitart"); }
int Shell(const std::string& command) { return testsupport::RunShell(command); }

TEST(Programs, ExitartBesideItsConfigurationMakesTheScreens) {
  ScratchDir dir;
  std::filesystem::copy_file(Exitart(), dir / "exitart");
  exitart::ExitArtConfig cfg;
  cfg.ListDir = dir.path();
  cfg.OutputBase = dir / "GOODBYE";
  cfg.TemplateCount = 1;
  cfg.Templates[0] = dir / "TPL";
  exitart::CfgBytes bytes = exitart::EncodeConfig(cfg);
  dir.Write("EXITART.CFG", std::string(bytes.begin(), bytes.end()));
  store::BbsRecord r;
  r.Name = "Only Board";
  ASSERT_EQ(store::WriteIdxRecord(dir / "VELDRIX.IDX", 1, r), 0);
  dir.Write("TPL.ANS", "[%N1.12]");
  dir.Write("TPL.ASC", "%N1.4\r\n");
  EXPECT_EQ(Shell("cd /tmp && " + dir.path() + "exitart > " + dir.path() + "out.txt"), 0);
  EXPECT_EQ(dir.Read("GOODBYE.ANS"), "[Only Board  ]");
  EXPECT_EQ(dir.Read("GOODBYE.ASC"), "Only\r\n");
  std::string shown = dir.Read("out.txt");
  EXPECT_NE(shown.find("\x1b[0;97;49menerating "), std::string::npos);  // tinted letter by letter
  EXPECT_NE(shown.find("\x1b[0;96;49m100%"), std::string::npos);  // light cyan
  EXPECT_EQ(shown.substr(shown.size() - 4), "\x1b[0m");          // the terminal's colours back
}

// The program in ".../ho\me/" finds its configuration there and writes
// nothing into ".../ho/me/": argv[0] is cut at its last '/' only.
TEST(Programs, ExitartInADirectoryWithABackslashStaysThere) {
  ScratchDir dir;
  dir.MakeDir("ho\\me");
  dir.MakeDir("ho");
  dir.MakeDir("ho/me");
  const std::string odd = dir / "ho\\me/";
  std::filesystem::copy_file(Exitart(), odd + "exitart");
  exitart::ExitArtConfig cfg;
  cfg.ListDir = odd;
  cfg.OutputBase = odd + "GOODBYE";
  cfg.TemplateCount = 1;
  cfg.Templates[0] = odd + "TPL";
  exitart::CfgBytes bytes = exitart::EncodeConfig(cfg);
  dir.Write("ho\\me/EXITART.CFG", std::string(bytes.begin(), bytes.end()));
  store::BbsRecord r;
  r.Name = "Only Board";
  ASSERT_EQ(store::WriteIdxRecord(odd + "VELDRIX.IDX", 1, r), 0);
  dir.Write("ho\\me/TPL.ANS", "[%N1.12]");
  dir.Write("ho\\me/TPL.ASC", "%N1.4\r\n");
  EXPECT_EQ(Shell("cd /tmp && '" + odd + "exitart' > /dev/null"), 0);
  EXPECT_EQ(dir.Read("ho\\me/GOODBYE.ANS"), "[Only Board  ]");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "ho/me"));
}

TEST(Programs, ExitartWithoutConfigurationEndsWithCodeOne) {
  ScratchDir dir;
  std::filesystem::copy_file(Exitart(), dir / "exitart");
  EXPECT_EQ(Shell(dir.path() + "exitart > /dev/null"), 1);
}

}  // namespace
