#include "door/context/config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/context/door_session.h"
#include "platform/console.h"
#include "tests/support/door_state.h"
#include "tests/support/temp_home.h"

namespace {

struct SwitchCase {
  std::vector<std::string> args;
  bool autoAdd, local, screenOff, multiplex, ansiLocal;
  std::string suffix;
  int node;
  std::string dropPath;
  bool telnet = false, utf8 = false;
  char delKey = 0;
};

TEST(ReadSwitches, EachSwitchSetsItsSettingWhateverItsCase) {
  const SwitchCase cases[] = {
      {{}, false, false, false, false, false, "", 1, ""},
      {{"/A"}, true, false, false, false, false, "", 1, ""},
      {{"/l", "/r", "/v", "/w"}, false, true, true, true, true, "", 1, ""},
      {{"/m01"}, false, false, false, false, false, "01", 1, ""},
      {{"/MABC"}, false, false, false, false, false, "AB", 1, ""},
      {{"/n2"}, false, false, false, false, false, "", 2, ""},
      {{"/N300"}, false, false, false, false, false, "", 44, ""},  // kept as a byte
      {{"/Pdrop/dir"}, false, false, false, false, false, "", 1, "drop/dir/"},
      {{"/PC:\\BBS\\"}, false, false, false, false, false, "", 1, "C:\\BBS\\"},
      // A lone /P: the path in the next argument is no switch.
      {{"/P", "/tmp/bbs"}, false, false, false, false, false, "", 1, "/"},
      {{"/t"}, false, false, false, false, false, "", 1, "", true, false},
      {{"/U", "/T"}, false, false, false, false, false, "", 1, "", true, true},
      // /T and /U take no value: a path of its own is neither.
      {{"/tmp/bbs", "/usr/local"}, false, false, false, false, false, "", 1, ""},
      // How DEL reads: exactly /DB or /DD; a path such as /dev/ttyS0 is neither.
      {{"/DB"}, false, false, false, false, false, "", 1, "", false, false, 'B'},
      {{"/dd"}, false, false, false, false, false, "", 1, "", false, false, 'D'},
      {{"/dev/ttyS0", "/DX", "/D"}, false, false, false, false, false, "", 1, ""},
      // Not switches, or unknown letters: ignored.
      {{"/", "A", "L", "/X", "/Zed"}, false, false, false, false, false, "", 1, ""},
  };
  for (const SwitchCase& c : cases) {
    testsupport::TempHome home;
    session::ReadSwitches(c.args);
    const session::DoorConfig& config = session::TheConfig();
    const session::DoorSession& s = session::TheSession();
    std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(config.AutoAdd, c.autoAdd) << label;
    EXPECT_EQ(s.LocalSession, c.local) << label;
    EXPECT_EQ(config.LocalScreenOff, c.screenOff) << label;
    EXPECT_EQ(config.MultiplexSlice, c.multiplex) << label;
    EXPECT_EQ(config.ForceAnsiLocal, c.ansiLocal) << label;
    EXPECT_EQ(config.ConfigSuffix, c.suffix) << label;
    EXPECT_EQ(s.NodeNumber, c.node) << label;
    EXPECT_EQ(s.DropPath, c.dropPath) << label;
    EXPECT_EQ(config.TelnetLine, c.telnet) << label;
    EXPECT_EQ(config.Utf8Line, c.utf8) << label;
    EXPECT_EQ(config.DelKey, c.delKey) << label;
  }
}

TEST(HexValue, ReadsPortAddressesAsHexadecimal) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"2E8", 744}, {"3F8", 1016}, {"", 0}, {"  2f8", 760},
                        {"3G8", 0},   {"3F8 ", 0},   {"FFFF", 65535}};
  for (const Case& c : cases) EXPECT_EQ(session::HexValue(c.text), c.value) << c.text;
}

// A home with VELDRIX.CFG beside the program, and a separate current
// directory for the file the door looks for first.
class ConfigFileTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  std::filesystem::path previousDir = std::filesystem::current_path();

  void SetUp() override {
    std::filesystem::create_directory(home / "work");
    std::filesystem::current_path(home / "work");
  }
  void TearDown() override { std::filesystem::current_path(previousDir); }

  static std::string Main(const session::DoorConfig& config) {
    auto bytes = session::EncodeConfig(config);
    return std::string(bytes.begin(), bytes.end());
  }
  static std::string Protocol(const std::string& title, bool inUse) {
    session::ProtocolRecord r;
    r.Title = title;
    r.HotKey = static_cast<std::uint8_t>(title[0]);
    r.InUse = inUse ? 1 : 0;
    auto bytes = session::EncodeProtocol(r);
    return std::string(bytes.begin(), bytes.end());
  }
  static session::DoorConfig Named(const std::string& bbsName, int protocols = 0) {
    session::DoorConfig c;
    c.BbsName = bbsName;
    c.ProtocolCount = static_cast<std::uint8_t>(protocols);
    return c;
  }
  int Read(const std::vector<std::string>& args) {
    return testsupport::ExitCodeOf([&] { session::ReadConfig(args); });
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (int i = 1; i <= session::TheProtocols().Count; ++i) titles.push_back(session::Protocol(i)->Title.str());
    return titles;
  }
  // The console's rows without their trailing blanks, one line each.
  std::string Console() {
    std::string text;
    for (int y = 1; y <= 24; ++y) {
      std::string row = platform::ConsoleRowText(y);
      row.erase(row.find_last_not_of(' ') + 1);
      text += row + "\n";
    }
    return text;
  }
  bool Shows(const std::string& rows) { return Console().substr(0, rows.size()) == rows; }
};

TEST_F(ConfigFileTest, TheCurrentDirectoryWinsButProtocolsComeFromBesideTheProgram) {
  home.Write("work/Veldrix.Cfg", Main(Named("Current", 2)));
  home.Write("VELDRIX.CFG", Main(Named("Home", 2)) + Protocol("Zmodem", true) + Protocol("Xmodem", true));
  ASSERT_EQ(Read({}), -1);
  EXPECT_EQ(session::TheConfig().BbsName.str(), "Current");
  session::LoadProtocols();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Zmodem", "Xmodem"}));
}

TEST_F(ConfigFileTest, TheMSwitchNamesTheFileInTheCurrentDirectoryOnly) {
  home.Write("work/Veldrix01.Cfg", Main(Named("Node one")));
  home.Write("VELDRIX.CFG", Main(Named("Home")));
  ASSERT_EQ(Read({"/M01"}), -1);
  EXPECT_EQ(session::TheConfig().BbsName.str(), "Node one");

  home.Write("work/Veldrix02.Cfg", "");
  std::filesystem::remove(home / "work/Veldrix02.Cfg");
  home.Write("VELDRIX02.CFG", Main(Named("Wrong")));  // beside the program, /M is not used
  ASSERT_EQ(Read({"/M02"}), -1);
  EXPECT_EQ(session::TheConfig().BbsName.str(), "Home");
}

TEST_F(ConfigFileTest, TheFileSetsTheDerivedValues) {
  session::DoorConfig c = Named("Board");
  c.ShowLogo = 0;
  c.ComPort = 3;
  c.PortAddress[1] = "2E8";
  c.PortAddress[2] = "";
  home.Write("VELDRIX.CFG", Main(c));
  ASSERT_EQ(Read({}), -1);
  const session::DoorConfig& config = session::TheConfig();
  EXPECT_TRUE(config.SkipLogo);
  EXPECT_TRUE(config.UseFossil);
  EXPECT_EQ(config.PortBase[1], 744);
  EXPECT_EQ(config.PortBase[2], 0);
  EXPECT_EQ(session::TheSession().ComPort, 3);
  EXPECT_FALSE(session::TheSession().LocalSession);
}

TEST_F(ConfigFileTest, AMissingFileIsReportedAndEndsWithZero) {
  EXPECT_EQ(Read({}), 0);
  EXPECT_TRUE(Shows("ERROR!  Unable to locate VELDRIX.CFG!  Run CONFIG.EXE to create a new one.\n"))
      << Console();
  EXPECT_EQ(platform::TheConsole().bells, 1);
  EXPECT_EQ(home.Clock().SleptMs(), 2000);
}

TEST_F(ConfigFileTest, AShortFileOrAnotherVersionIsReportedAndEndsWithZero) {
  session::DoorConfig other = Named("Board");
  other.Version = 2;
  for (const std::string& bytes : {Main(Named("Board")).substr(0, 349), Main(other)}) {
    testsupport::TempHome again;
    std::filesystem::create_directory(again / "work");
    std::filesystem::current_path(again / "work");
    again.Write("VELDRIX.CFG", bytes);
    EXPECT_EQ(Read({}), 0);
    // The message, an empty line, the advice.
    EXPECT_TRUE(Shows("ERROR!  An invalid version of VELDRIX.CFG is begin used!\n\n"
                      "Please run CONFIG.EXE to upgrade to v0.03.\n"))
        << Console();
    EXPECT_EQ(platform::TheConsole().bells, 1);
    EXPECT_EQ(again.Clock().SleptMs(), 2300);
  }
}

TEST_F(ConfigFileTest, ProtocolsNotInUseAreSkippedAndAShortTableCounted) {
  struct Case {
    int count;
    std::vector<std::pair<std::string, bool>> records;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {3, {}, {}},  // the file ends after the main record
      {3, {{"One", false}, {"Two", false}, {"Three", true}}, {"Three"}},
      {2, {{"One", true}, {"Two", false}, {"Three", true}}, {"One"}},
      {4, {{"One", true}, {"Two", true}}, {"One", "Two"}},
  };
  for (const Case& c : cases) {
    std::string bytes = Main(Named("Board", c.count));
    for (const auto& [title, inUse] : c.records) bytes += Protocol(title, inUse);
    home.Write("VELDRIX.CFG", bytes);
    ASSERT_EQ(Read({}), -1);
    session::LoadProtocols();
    EXPECT_EQ(Titles(), c.titles) << c.count << " records " << c.records.size();
    EXPECT_EQ(session::TheConfig().ProtocolCount, c.titles.size());
    // Loaded again after a transfer, the table is the same.
    session::LoadProtocols();
    EXPECT_EQ(Titles(), c.titles);
  }
}

TEST_F(ConfigFileTest, ProtocolsWithoutTheFileAreARunTimeFault) {
  home.Write("work/Veldrix.Cfg", Main(Named("Board", 1)));
  ASSERT_EQ(Read({}), -1);
  EXPECT_EQ(testsupport::ExitCodeOf([] { session::LoadProtocols(); }), 2);
}

}  // namespace
