#include <gtest/gtest.h>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/termination.h"
#include "tests/support/scratch_dir.h"
#include "tools/cfg/cfg_defaults.h"

namespace {

using namespace session;
using testsupport::ChangeDir;
using testsupport::ScratchDir;

std::string ConfigFile(const DoorConfig& c, const std::vector<ProtocolRecord>& protocols = {}) {
  ConfigBytes main = EncodeConfig(c);
  std::string bytes(main.begin(), main.end());
  for (const ProtocolRecord& p : protocols) {
    ProtocolBytes b = EncodeProtocol(p);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

ProtocolRecord Proto(const std::string& title, char key, bool inUse) {
  ProtocolRecord p;
  p.Title = title;
  p.HotKey = static_cast<std::uint8_t>(key);
  p.InUse = inUse ? 1 : 0;
  return p;
}

std::string ScreenText() {
  std::string text;
  for (int y = 1; y <= 25; ++y) {
    std::string row = platform::ConsoleRowText(y);
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + "\n";
  }
  return text.substr(0, text.find_last_not_of('\n') + 1);
}

class ReadConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConfig();
    ResetSession();
    platform::ConsoleReset();
    clock_.Set(1996, 1, 1);
    platform::InstallClock(&clock_);
    home_.MakeDir("home");
    work_.MakeDir("work");
    platform::SetProgramArgs({home_ / "home/veldrix"});
  }
  void TearDown() override { platform::InstallClock(nullptr); }

  // Runs ReadConfig from the working directory; the exit code, or -1 when it returned.
  int Read(const std::vector<std::string>& args) {
    ChangeDir cd(work_ / "work");
    try {
      ReadConfig(args);
    } catch (const platform::Termination& t) {
      return t.exitCode;
    }
    return -1;
  }

  ScratchDir home_, work_;
  platform::VirtualClock clock_;
};

TEST_F(ReadConfigTest, ReadsTheFileBesideTheProgram) {
  DoorConfig c = cfgtool::DefaultConfig();
  c.SysopName = "Jane Sysop";
  c.ShowLogo = 0;
  c.PortAddress[1] = "2E8";
  c.PortAddress[2] = "";
  c.PortAddress[3] = " 3F8";
  c.ComPort = 2;
  home_.Write("home/VELDRIX.CFG", ConfigFile(c));
  EXPECT_EQ(Read({}), -1);
  const DoorConfig& got = TheConfig();
  EXPECT_EQ(got.SysopName.str(), "Jane Sysop");
  EXPECT_TRUE(got.SkipLogo);
  EXPECT_EQ(got.PortBase[0], 0x3F8);
  EXPECT_EQ(got.PortBase[1], 744);
  EXPECT_EQ(got.PortBase[2], 0);
  EXPECT_EQ(got.PortBase[3], 0x3F8);  // leading blanks are skipped
  EXPECT_TRUE(got.UseFossil);
  EXPECT_EQ(got.LogViewKey, 'L');
  EXPECT_EQ(TheSession().ComPort, 2);
  EXPECT_FALSE(TheSession().LocalSession);
}

TEST_F(ReadConfigTest, TheCurrentDirectoryWinsForTheMainRecord) {
  DoorConfig here = cfgtool::DefaultConfig(), beside = cfgtool::DefaultConfig();
  here.BbsName = "Current";
  beside.BbsName = "Beside";
  work_.Write("work/veldrix.cfg", ConfigFile(here));
  home_.Write("home/VELDRIX.CFG", ConfigFile(beside));
  Read({});
  EXPECT_EQ(TheConfig().BbsName.str(), "Current");
}

TEST_F(ReadConfigTest, TheMSwitchNamesTheFileInTheCurrentDirectoryOnly) {
  DoorConfig node = cfgtool::DefaultConfig(), plain = cfgtool::DefaultConfig();
  node.BbsName = "Node 01";
  plain.BbsName = "Plain";
  work_.Write("work/VELDRIX01.CFG", ConfigFile(node));
  work_.Write("work/VELDRIX.CFG", ConfigFile(plain));
  home_.Write("home/VELDRIX.CFG", ConfigFile(plain));
  Read({"/m01"});
  EXPECT_EQ(TheConfig().BbsName.str(), "Node 01");
  EXPECT_EQ(TheConfig().ConfigSuffix, "01");

  // Without Veldrix02.Cfg the home directory's VELDRIX.CFG is used, not the current one's.
  home_.Write("home/VELDRIX.CFG", ConfigFile(node));
  Read({"/M02"});
  EXPECT_EQ(TheConfig().BbsName.str(), "Node 01");
}

TEST_F(ReadConfigTest, SwitchesAreCaseInsensitive) {
  home_.Write("home/VELDRIX.CFG", ConfigFile(cfgtool::DefaultConfig()));
  struct Case {
    std::vector<std::string> args;
    bool local, autoAdd, screenOff, slice, ansi;
    int node;
    std::string dropPath;
  } cases[] = {
      {{}, false, false, false, false, false, 1, ""},
      {{"/l", "/a"}, true, true, false, false, false, 1, ""},
      {{"/n2", "/V", "/w", "/r"}, false, false, true, true, true, 2, ""},
      {{"/N300"}, false, false, false, false, false, 300 % 256, ""},
      {{"/PC:\\BBS"}, false, false, false, false, false, 1, "C:\\BBS/"},
      {{"/p/home/bbs/node1/"}, false, false, false, false, false, 1, "/home/bbs/node1/"},
      {{"/P", "/home/bbs"}, false, false, false, false, false, 1, "/"},
      {{"/", "L", "-L", "/Xyz"}, false, false, false, false, false, 1, ""},
  };
  for (const Case& c : cases) {
    ResetSession();
    EXPECT_EQ(Read(c.args), -1);
    const DoorConfig& got = TheConfig();
    const DoorSession& s = TheSession();
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(s.LocalSession, c.local) << what;
    EXPECT_EQ(got.AutoAdd, c.autoAdd) << what;
    EXPECT_EQ(got.LocalScreenOff, c.screenOff) << what;
    EXPECT_EQ(got.MultiplexSlice, c.slice) << what;
    EXPECT_EQ(got.ForceAnsiLocal, c.ansi) << what;
    EXPECT_EQ(s.NodeNumber, c.node) << what;
    EXPECT_EQ(s.DropPath, c.dropPath) << what;
  }
}

TEST_F(ReadConfigTest, AMissingFileIsReportedAndEndsWithCodeZeroAfterTwoSeconds) {
  EXPECT_EQ(Read({"/L"}), 0);
  EXPECT_EQ(ScreenText(),
            "ERROR!  Unable to locate VELDRIX.CFG!  Run CONFIG.EXE to create a new one.");
  EXPECT_EQ(platform::TheConsole().bells, 1);
  EXPECT_EQ(clock_.SleptMs(), 2000);
}

TEST_F(ReadConfigTest, AShortFileOrWrongVersionIsReportedAndWaitsLonger) {
  DoorConfig wrong = cfgtool::DefaultConfig();
  wrong.Version = 2;
  std::string cases[] = {ConfigFile(cfgtool::DefaultConfig()).substr(0, 349), ConfigFile(wrong)};
  for (const std::string& bytes : cases) {
    platform::ConsoleReset();
    clock_ = platform::VirtualClock();
    home_.Write("home/VELDRIX.CFG", bytes);
    EXPECT_EQ(Read({}), 0);
    EXPECT_EQ(ScreenText(),
              "ERROR!  An invalid version of VELDRIX.CFG is begin used!\n"
              "\n"
              "Please run CONFIG.EXE to upgrade to v0.03.");
    EXPECT_EQ(clock_.SleptMs(), 2300);
  }
}

class LoadProtocolsTest : public ReadConfigTest {
 protected:
  void Load(const DoorConfig& c, const std::vector<ProtocolRecord>& records,
            std::size_t cut = std::string::npos) {
    home_.Write("home/VELDRIX.CFG", ConfigFile(c, records).substr(0, cut));
    Read({});
    LoadProtocols();
  }
};

TEST_F(LoadProtocolsTest, SkipsRecordsNotInUse) {
  DoorConfig c = cfgtool::DefaultConfig();
  c.ProtocolCount = 3;
  Load(c, {Proto("Xmodem", 'X', false), Proto("Ymodem", 'Y', false), Proto("Zmodem", 'Z', true)});
  ASSERT_EQ(TheProtocols().Count, 1);
  EXPECT_EQ(Protocol(1)->Title.str(), "Zmodem");
  EXPECT_EQ(TheConfig().ProtocolCount, 1);
  EXPECT_EQ(Protocol(2), nullptr);

  // Loading again (as after a transfer) finds the same table.
  LoadProtocols();
  ASSERT_EQ(TheProtocols().Count, 1);
  EXPECT_EQ(Protocol(1)->HotKey, 'Z');
}

TEST_F(LoadProtocolsTest, AShortFileGivesTheRecordsItHas) {
  DoorConfig c = cfgtool::DefaultConfig();
  c.ProtocolCount = 3;
  Load(c, {});
  EXPECT_EQ(TheProtocols().Count, 0);
  EXPECT_EQ(TheConfig().ProtocolCount, 0);

  Load(c, {Proto("Zmodem", 'Z', true), Proto("Kermit", 'K', true)}, 350 + 142 + 100);
  ASSERT_EQ(TheProtocols().Count, 1);
  EXPECT_EQ(Protocol(1)->Title.str(), "Zmodem");
}

TEST_F(LoadProtocolsTest, ReadsOnlyAsManyAsTheMainRecordSays) {
  DoorConfig c = cfgtool::DefaultConfig();
  c.ProtocolCount = 1;
  Load(c, {Proto("Zmodem", 'Z', true), Proto("Kermit", 'K', true)});
  ASSERT_EQ(TheProtocols().Count, 1);
}

TEST_F(LoadProtocolsTest, ComeFromTheFileBesideTheProgram) {
  DoorConfig here = cfgtool::DefaultConfig(), beside = cfgtool::DefaultConfig();
  here.ProtocolCount = 1;
  beside.ProtocolCount = 1;
  work_.Write("work/VELDRIX.CFG", ConfigFile(here, {Proto("Current", 'C', true)}));
  home_.Write("home/VELDRIX.CFG", ConfigFile(beside, {Proto("Beside", 'B', true)}));
  Read({});
  LoadProtocols();
  ASSERT_EQ(TheProtocols().Count, 1);
  EXPECT_EQ(Protocol(1)->Title.str(), "Beside");
}

TEST_F(LoadProtocolsTest, AMissingFileIsARunTimeFault) {
  DoorConfig c = cfgtool::DefaultConfig();
  work_.Write("work/VELDRIX.CFG", ConfigFile(c));
  Read({});
  platform::ClearFault();
  EXPECT_THROW(LoadProtocols(), platform::Termination);
  EXPECT_EQ(platform::CurrentFault().code, 2);
  platform::ClearFault();
}

}  // namespace
