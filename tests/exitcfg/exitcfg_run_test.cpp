#include "tools/exitcfg/exitcfg_run.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/local_keyboard.h"
#include "platform/plain_terminal.h"
#include "platform/speaker.h"
#include "tests/support/console_rows.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"
#include "tools/exitcfg/error_box.h"
#include "tools/exitcfg/form_screen.h"
#include "tools/frame/colour_writer.h"

namespace {

using namespace exitcfg;
using exitart::ExitArtConfig;
using testsupport::ChangeDir;
using testsupport::ScratchDir;

const std::string kUp("\0H", 2), kDown("\0P", 2), kLeft("\0K", 2), kRight("\0M", 2);

class ExitCfg : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallClock(&clock_);
    platform::ConsoleReset();
    platform::PlainTerminalReset();
    platform::LocalKeyboardReset();
    platform::SpeakerReset();
    exitart::ColourWriterReset();
    ExitCfgReset();
    env.Set("RA", "");
    platform::SetProgramArgs(std::vector<std::string>{dir_ / "bin/exitcfg"});
  }
  void TearDown() override {
    platform::LocalKeyboardReset();
    platform::InstallClock(nullptr);
  }

  void WriteConfig(const ExitArtConfig& cfg) {
    exitart::CfgBytes bytes = exitart::EncodeConfig(cfg);
    dir_.Write("work/EXITART.CFG", std::string(bytes.begin(), bytes.end()));
  }
  ExitArtConfig Saved() {
    std::string bytes = dir_.Read("work/EXITART.CFG");
    EXPECT_EQ(bytes.size(), 455u);
    bytes.resize(455);
    return exitart::DecodeConfig(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  }
  // Runs the form on an existing or new configuration with these keys.
  bool Edit(const std::string& keys) {
    platform::LocalKeyboardPush(keys);
    return EditConfiguration();
  }
  static std::string Row(int y) { return platform::ConsoleRowText(y); }

  platform::VirtualClock clock_;
  ScratchDir dir_;
  testsupport::ScopedEnv env;
  bool made_ = (dir_.MakeDir("bin"), dir_.MakeDir("work"), true);
  ChangeDir here_{dir_ / "work"};
};

TEST_F(ExitCfg, NewConfigurationGetsTheDefaults) {
  EXPECT_EQ(RunExitCfg(), 0);  // no keys left: leaves as with Esc
  ExitArtConfig cfg = Saved();
  EXPECT_EQ(cfg.CfgStatus, 0);
  EXPECT_EQ(cfg.LastTemplate, 0);
  EXPECT_EQ(cfg.ListDir.str(), "");
  EXPECT_EQ(cfg.OutputBase.str(), "/OPT/RA/TXTFILES/GOODBYE");
  EXPECT_EQ(cfg.RandomMode, 0);
  EXPECT_EQ(cfg.TemplateCount, 4);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(cfg.Templates[t].str(), (dir_ / "bin/TEMPLAT") + std::to_string(t + 1));
  EXPECT_TRUE(cfg.Templates[4].empty());
  std::vector<std::string> closing = testsupport::ConsoleRows();
  std::vector<std::string> expected = {
      "Thanks For Using Veldrix!",
      "",
      "You would do well to read the docs.  Programs perform much better when the",
      "SysOp reads the docs to find out what those programs are capable of, and then",
      "configures them properly to work with his/her system.",
  };
  EXPECT_EQ(closing, expected);
  EXPECT_TRUE(platform::TheConsole().blink);
  EXPECT_TRUE(platform::TheConsole().cursorVisible);
}

TEST_F(ExitCfg, TemplatesBesideAProgramStartedByARelativePathGetTheFullPath) {
  // (Names stay within the 40 characters of the record here.)
  for (const char* program : {"./exitcfg", "exitcfg"}) {
    std::remove((dir_ / "work/EXITART.CFG").c_str());
    platform::SetProgramArgs(std::vector<std::string>{program});
    EXPECT_TRUE(Edit("\x1b"));
    EXPECT_EQ(Saved().Templates[0].str(), dir_ / "work/TEMPLAT1") << program;
  }
}

TEST_F(ExitCfg, DefaultsFollowRaAndTheDoorsDirectory) {
  struct Case {
    const char* name;
    const char* ra;
    const char* doorFile;  // relative to the scratch directory, or ""
    std::string listDir, output;
  };
  const Case cases[] = {
      {"RA without separator", "/home/bbs/ra", "", "", "/HOME/BBS/RA/TXTFILES/GOODBYE"},
      {"RA with separator", "/srv/Ra/", "", "", "/SRV/RA/TXTFILES/GOODBYE"},
      {"door in the current directory", "", "work/veldrix", dir_ / "work/", "/OPT/RA/TXTFILES/GOODBYE"},
      {"door in the parent", "", "VELDRIX.EXE", dir_.path(), "/OPT/RA/TXTFILES/GOODBYE"},
  };
  for (const Case& c : cases) {
    ExitCfgReset();
    std::remove((dir_ / "work/EXITART.CFG").c_str());
    std::remove((dir_ / "work/veldrix").c_str());
    std::remove((dir_ / "VELDRIX.EXE").c_str());
    env.Set("RA", c.ra);
    if (*c.doorFile) dir_.Write(c.doorFile, "");
    EXPECT_TRUE(Edit("\x1b")) << c.name;
    ExitArtConfig cfg = Saved();
    EXPECT_EQ(cfg.ListDir.str(), c.listDir) << c.name;
    EXPECT_EQ(cfg.OutputBase.str(), c.output) << c.name;
  }
}

TEST_F(ExitCfg, FormShowsLabelsValuesAndTheCurrentFieldsHelp) {
  ExitArtConfig cfg;
  cfg.ListDir = "/BBS/VELDRIX/";
  cfg.OutputBase = "/BBS/TXT/GOODBYE";
  cfg.RandomMode = 1;
  cfg.Templates[0] = "/BBS/T1";
  cfg.TemplateCount = 1;
  WriteConfig(cfg);
  EXPECT_TRUE(Edit(kDown + kDown + "\x1b"));
  EXPECT_NE(Row(1).find("Alternating GOODBYE.ANS generator"), std::string::npos);
  EXPECT_NE(Row(2).find("For Veldrix v0.04"), std::string::npos);
  EXPECT_EQ(Row(5), std::string(80, '\xC4'));
  EXPECT_EQ(Row(21), std::string(80, '\xC4'));
  EXPECT_EQ(Row(7).substr(2, 11), "Veldrix Dir");
  EXPECT_EQ(Row(8).substr(2, 11), "Output Path");
  EXPECT_EQ(Row(18).substr(2, 16), "Template File #9");
  EXPECT_EQ(Row(7).substr(23, 13), "/BBS/VELDRIX/");
  EXPECT_EQ(Row(8).substr(23, 16), "/BBS/TXT/GOODBYE");
  EXPECT_EQ(Row(9).substr(23, 10), "Random    ");
  EXPECT_EQ(Row(10).substr(23, 7), "/BBS/T1");
  EXPECT_EQ(platform::ConsoleCellAt(24, 7).attr, 11);
  // Field 3 is current: its label highlighted, the others not.
  EXPECT_EQ(Row(9).substr(2, 18), " Selection Mode   ");
  for (int x = 3; x <= 20; ++x) EXPECT_EQ(platform::ConsoleCellAt(x, 9).attr, 0xF0);
  EXPECT_NE(platform::ConsoleCellAt(3, 7).attr, 0xF0);
  EXPECT_EQ(Row(7).substr(2, 12), "Veldrix Dir ");
  EXPECT_EQ(Row(23).substr(16, 46), WidenHelp("Should EXITART go sequentially through"));
  EXPECT_EQ(Row(24).substr(16, 46), WidenHelp("the list or select a random template"));
  EXPECT_EQ(Row(25).substr(16, 46), WidenHelp("file each time it is executed?"));
  EXPECT_EQ(platform::ConsoleCellAt(17, 23).attr, 15);
  EXPECT_FALSE(platform::TheConsole().blink);
  EXPECT_FALSE(platform::TheConsole().cursorVisible);
}

TEST_F(ExitCfg, ArrowsWrapAroundTheTwelveFields) {
  struct Case {
    std::string keys;
    int row;
    const char* help;
  };
  const Case cases[] = {
      {kUp, 18, "Template file #9.  Do not include"},
      {kLeft + kLeft, 17, "Template file #8.  Do not include"},
      {kDown + kRight, 9, "Should EXITART go sequentially through"},
      {kUp + kDown + kDown, 8, "Full path and filename (minus .ANS/ASC"},
      {"x?" + kDown, 8, "Full path and filename (minus .ANS/ASC"},  // other keys ignored
  };
  for (const Case& c : cases) {
    ExitCfgReset();
    platform::ConsoleReset();
    EXPECT_TRUE(Edit(c.keys + "\x1b"));
    for (int y = 7; y <= 18; ++y)
      EXPECT_EQ(platform::ConsoleCellAt(3, y).attr == 0xF0, y == c.row) << c.help << " row " << y;
    EXPECT_EQ(Row(23).substr(16, 46), WidenHelp(c.help));
  }
}

TEST_F(ExitCfg, HelpLinesAreWidenedOnBothSidesInTurn) {
  EXPECT_EQ(WidenHelp("ab"), std::string(22, ' ') + "ab" + std::string(22, ' '));
  EXPECT_EQ(WidenHelp("abc"), std::string(21, ' ') + "abc" + std::string(22, ' '));
  EXPECT_EQ(WidenHelp(""), std::string(46, ' '));
  EXPECT_EQ(WidenHelp(std::string(50, 'x')), std::string(50, 'x'));
  EXPECT_EQ(HelpLines(7), (std::vector<std::string>{"Template file #4.  Do not include",
                                                    "a .ANS or .ASC extension."}));
}

TEST_F(ExitCfg, EditedFieldsAreStoredUpperCased) {
  ExitArtConfig cfg;
  cfg.ListDir = "/old/dir";
  cfg.Templates[0] = "/t/one";
  cfg.TemplateCount = 1;
  WriteConfig(cfg);
  std::string clear(45, '\b');
  EXPECT_TRUE(Edit("\r" + clear + "/bbs/veldrix\r" +       // field 1: a separator is added
                   kDown + " " + clear + "/bbs/txt/bye\r" +  // field 2 with the blank key
                   kDown + "\r" +                            // field 3 toggles
                   kDown + kDown + "\r/more\r" +             // template 2
                   "\x1b"));
  ExitArtConfig saved = Saved();
  EXPECT_EQ(saved.ListDir.str(), "/BBS/VELDRIX\\");
  EXPECT_EQ(saved.OutputBase.str(), "/BBS/TXT/BYE");
  EXPECT_EQ(saved.RandomMode, 1);
  EXPECT_EQ(saved.Templates[0].str(), "/t/one");  // never edited: kept as it was
  EXPECT_EQ(saved.Templates[1].str(), "/MORE");
  EXPECT_EQ(saved.TemplateCount, 2);
  EXPECT_EQ(Row(7).substr(23, 14), "/BBS/VELDRIX\\ ");
  EXPECT_EQ(Row(9).substr(23, 10), "Random    ");
}

TEST_F(ExitCfg, FieldOneRules) {
  struct Case {
    const char* name;
    std::string before, keys, after;
  };
  const Case cases[] = {
      {"cleared completely", "/bbs/", "\r" + std::string(45, '\b') + "\r", "\\"},
      {"escape keeps the old value, upper-cased", "/tmp/x", "\rabc\x1b", "/TMP/X\\"},
      {"a slash already ends it", "/tmp/x/", "\r\r", "/TMP/X/"},
      {"a backslash already ends it", "c:\\bbs\\", "\r\r", "C:\\BBS\\"},
  };
  for (const Case& c : cases) {
    ExitCfgReset();
    ExitArtConfig cfg;
    cfg.ListDir = c.before;
    WriteConfig(cfg);
    EXPECT_TRUE(Edit(c.keys + "\x1b")) << c.name;
    EXPECT_EQ(Saved().ListDir.str(), c.after) << c.name;
  }
}

TEST_F(ExitCfg, SavingPacksTheTemplates) {
  struct Case {
    const char* name;
    std::vector<int> filled;  // template numbers 1-9 that hold a name
    int last;
    std::string keys;
    std::vector<std::string> expected;
    int lastAfter;
  };
  std::string clear = "\r" + std::string(45, '\b') + "\r";
  const Case cases[] = {
      {"gaps closed", {1, 3, 7}, 2, "", {"T1", "T3", "T7"}, 2},
      {"last template past the end starts again", {1, 3, 7}, 5, "", {"T1", "T3", "T7"}, 0},
      {"first template emptied", {1, 2, 3, 4}, 4, kDown + kDown + kDown + clear,
       {"T2", "T3", "T4"}, 0},
      {"nothing filled", {}, 0, "", {}, 0},
      {"all nine", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, "", {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"}, 9},
  };
  for (const Case& c : cases) {
    ExitCfgReset();
    ExitArtConfig cfg;
    for (int t : c.filled) cfg.Templates[static_cast<std::size_t>(t - 1)] = "T" + std::to_string(t);
    cfg.TemplateCount = 9;
    cfg.LastTemplate = static_cast<std::uint8_t>(c.last);
    WriteConfig(cfg);
    EXPECT_TRUE(Edit(c.keys + "\x1b")) << c.name;
    ExitArtConfig saved = Saved();
    EXPECT_EQ(saved.TemplateCount, c.expected.size()) << c.name;
    EXPECT_EQ(saved.LastTemplate, c.lastAfter) << c.name;
    for (std::size_t t = 0; t < 9; ++t)
      EXPECT_EQ(saved.Templates[t].str(), t < c.expected.size() ? c.expected[t] : "") << c.name;
  }
}

TEST_F(ExitCfg, RecordIsWrittenOverTheFileStartOnly) {
  ExitArtConfig cfg;
  cfg.OutputBase = "/X";
  exitart::CfgBytes bytes = exitart::EncodeConfig(cfg);
  dir_.Write("work/EXITART.CFG", std::string(bytes.begin(), bytes.end()) + "tail");
  EXPECT_TRUE(Edit(kDown + "\r/Y\r\x1b"));
  std::string saved = dir_.Read("work/EXITART.CFG");
  EXPECT_EQ(saved.size(), 459u);
  EXPECT_EQ(saved.substr(455), "tail");
  EXPECT_EQ(saved.substr(43, 5), std::string("\x04/X/Y", 5));
}

TEST_F(ExitCfg, ConfigurationInAnotherLayoutIsRefusedWithTheErrorBox) {
  ExitArtConfig cfg;
  cfg.CfgStatus = 3;
  WriteConfig(cfg);
  std::string before = dir_.Read("work/EXITART.CFG");
  platform::ConsoleWriteText("the sysop's screen");
  std::string screen = platform::ConsoleSaveImage();
  EXPECT_EQ(RunExitCfg(), 0);
  platform::LocalKeyboardPush(kUp);  // an extended key is read completely
  EXPECT_FALSE(EditConfiguration());
  EXPECT_FALSE(platform::LocalKeyPressed());
  EXPECT_EQ(platform::ConsoleSaveImage(), screen);  // restored, no closing text
  EXPECT_TRUE(platform::TheConsole().cursorVisible);
  EXPECT_EQ(dir_.Read("work/EXITART.CFG"), before);
  const std::vector<platform::SpeakerCall>& tones = platform::SpeakerLog();
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[0].hertz, 750);
  EXPECT_EQ(tones[1].hertz, 0);
  EXPECT_EQ(clock_.SleptMs(), 2 * 70);
}

TEST_F(ExitCfg, ErrorBoxText) {
  DrawErrorBox();
  EXPECT_EQ(Row(10).substr(19, 41),
            "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4[ Error! ]"
            "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Row(12).substr(19, 41), "\xB3  Unable to load VELDRIX.CFG!  Please  \xB3");
  EXPECT_EQ(Row(13).substr(19, 41), "\xB3  delete it and run CONFIG.EXE again.  \xB3");
  EXPECT_EQ(Row(15)[19], '\xC0');
  EXPECT_EQ(Row(15)[59], '\xD9');
}

TEST_F(ExitCfg, ExistingConfigurationClosesWithTheThanksOnly) {
  WriteConfig(ExitArtConfig{});
  platform::LocalKeyboardPush("\x1b");
  EXPECT_EQ(RunExitCfg(), 0);
  EXPECT_EQ(testsupport::ConsoleRows(), (std::vector<std::string>{"Thanks For Using Veldrix!"}));
}

}  // namespace
