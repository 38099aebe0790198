#include "door/context/drop_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "door/context/door_session.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/speaker.h"
#include "platform/termination.h"
#include "tests/support/door_state.h"
#include "tests/support/temp_home.h"

namespace {

using session::DoorSession;

std::vector<std::string> DoorSys(const std::string& port, const std::string& baud,
                                 const std::string& name, const std::string& level,
                                 const std::string& minutes, const std::string& graphics) {
  std::vector<std::string> lines(20, "x");
  lines[0] = port;
  lines[1] = baud;
  lines[9] = name;
  lines[14] = level;
  lines[18] = minutes;
  lines[19] = graphics;
  return lines;
}

std::vector<std::string> Dorinfo(const std::string& port, const std::string& speed,
                                 const std::string& first, const std::string& last,
                                 const std::string& graphics, const std::string& level,
                                 const std::string& minutes) {
  return {"BOARD", "SYSOP", "NAME", port, speed, "0", first, last, "CITY", graphics, level, minutes};
}

TEST(DoorSysReader, ReadsTheLinesItNeeds) {
  struct Case {
    std::vector<std::string> lines;
    int port;
    bool local;
    int baud;
    const char* name;
    int level;
    int minutes;
    int graphics;
  };
  const Case cases[] = {
      {DoorSys("COM2:", "28800", "JOHN SMITH", "100", "45", "GR"), 2, false, 28800, "John Smith", 100, 45, 3},
      // COM0: is local even though the file was found; the speed never makes it local.
      {DoorSys("COM0:", "0", "sysop", "255", "60", "GR"), 0, true, 0, "Sysop", 255, 60, 3},
      {DoorSys("COM1:", "0", "A", "10", "30", "RIP"), 1, false, 0, "A", 10, 30, 5},
      {DoorSys("COM1:", "2400", "A", "10", "30", "gr"), 1, false, 2400, "A", 10, 30, 1},
      {DoorSys("COM1:", "2400", "A", "10", "30", "NG"), 1, false, 2400, "A", 10, 30, 1},
      // A number with a trailing blank is not a number.
      {DoorSys("COM3:", "9600 ", "A", "10 ", "30", "GR"), 3, false, 0, "A", 0, 30, 3},
      // A file that ends early reads as empty lines.
      {{"COM4:", "14400"}, 4, false, 14400, "", 0, 0, 1},
  };
  for (const Case& c : cases) {
    DoorSession s;
    session::ApplyDoorSys(c.lines, s);
    SCOPED_TRACE(c.lines[0] + " " + c.lines[1]);
    EXPECT_EQ(s.ComPort, c.port);
    EXPECT_EQ(s.LocalSession, c.local);
    EXPECT_EQ(s.Baud, c.baud);
    EXPECT_EQ(s.UserName, c.name);
    EXPECT_EQ(s.SecurityLevel, c.level);
    EXPECT_EQ(s.MinutesLeft, c.minutes);
    EXPECT_EQ(s.GraphicsLevel, c.graphics);
  }
}

TEST(DorinfoReader, ReadsTheLinesItNeeds) {
  struct Case {
    std::vector<std::string> lines;
    int port;
    bool local;
    int baud;
    const char* name;
    int graphics;
    int level;
    int minutes;
  };
  const Case cases[] = {
      {Dorinfo("COM1", "38400 BAUD,N,8,1", "JOHN", "SMITH", "1", "50", "60"), 1, false, 38400, "John Smith", 3, 50, 60},
      {Dorinfo("COM2", "LOCAL BAUD", "a", "b", "1", "5", "6"), 2, true, 0, "A B", 3, 5, 6},
      {Dorinfo("COM2", "LOCALBAUD", "a", "b", "1", "5", "6"), 2, true, 0, "A B", 3, 5, 6},
      {Dorinfo("COM2", "0 BAUD", "a", "b", "1", "5", "6"), 2, true, 0, "A B", 3, 5, 6},
      {Dorinfo("COM0", "2400 baud", "a", "b", "0", "5", "6"), 0, true, 2400, "A B", 2, 5, 6},
      {Dorinfo("COM3", "19200 BAUD", "MARY", "", "2", " 7  ", " 8  "), 3, false, 19200, "Mary", 4, 7, 8},
      // No BAUD, or BAUD too early in the line: no speed, so local.
      {Dorinfo("COM1", "38400", "a", "b", "1", "5", "6"), 1, true, 0, "A B", 3, 5, 6},
      {Dorinfo("COM1", "XBAUD", "a", "b", "1", "5", "6"), 1, true, 0, "A B", 3, 5, 6},
      // A file that ends after the names: graphics 0 + 2 = plain text.
      {{"B", "S", "N", "COM1", "2400 BAUD", "0", "ann", "lee"}, 1, false, 2400, "Ann Lee", 2, 0, 0},
  };
  for (const Case& c : cases) {
    DoorSession s;
    session::ApplyDorinfo(c.lines, s);
    SCOPED_TRACE(c.lines[3] + " / " + c.lines[4]);
    EXPECT_EQ(s.ComPort, c.port);
    EXPECT_EQ(s.LocalSession, c.local);
    EXPECT_EQ(s.Baud, c.baud);
    EXPECT_EQ(s.UserName, c.name);
    EXPECT_EQ(s.GraphicsLevel, c.graphics);
    EXPECT_EQ(s.SecurityLevel, c.level);
    EXPECT_EQ(s.MinutesLeft, c.minutes);
  }
}

std::vector<std::string> Door32Sys(const std::string& type, const std::string& handle,
                                   const std::string& baud, const std::string& real,
                                   const std::string& alias, const std::string& level,
                                   const std::string& minutes, const std::string& emulation,
                                   const std::string& node) {
  return {type, handle, baud, "Mystic 1.12", "7", real, alias, level, minutes, emulation, node};
}

TEST(Door32SysReader, ReadsTheLinesItNeeds) {
  struct Case {
    std::vector<std::string> lines;
    bool local;
    int handle;
    int baud;
    const char* name;
    int level;
    int minutes;
    int graphics;
    int node;
  };
  const Case cases[] = {
      {Door32Sys("2", "5", "38400", "JOHN SMITH", "Johnny", "100", "45", "1", "3"), false, 5, 38400, "John Smith", 100, 45, 3, 3},
      {Door32Sys("1", "0", "2400", "mary o'neil", "", "10", "30", "2", "1"), false, 0, 2400, "Mary O'neil", 10, 30, 4, 1},
      // Type 0 is a local session: its handle names no line.
      {Door32Sys("0", "7", "0", "SYSOP", "", "255", "60", "1", "1"), true, -1, 0, "Sysop", 255, 60, 3, 1},
      // No real name: the alias.
      {Door32Sys("2", "9", "115200", "", "night owl", "20", "10", "3", "2"), false, 9, 115200, "Night Owl", 20, 10, 5, 2},
      // Emulation 0 is plain text (turned away for lack of ANSI), 4 the most: ANSI.
      {Door32Sys("2", "5", "0", "A", "", "5", "6", "0", "1"), false, 5, 0, "A", 5, 6, 2, 1},
      {Door32Sys("2", "5", "0", "A", "", "5", "6", "4", "1"), false, 5, 0, "A", 5, 6, 3, 1},
      // Node 0 or one past a byte leaves the node as it was.
      {Door32Sys("2", "5", "0", "A", "", "5", "6", "1", "0"), false, 5, 0, "A", 5, 6, 3, 1},
      {Door32Sys("2", "5", "0", "A", "", "5", "6", "1", "256"), false, 5, 0, "A", 5, 6, 3, 1},
      // A file that ends early reads as empty lines: a local session.
      {{"", ""}, true, -1, 0, "", 0, 0, 2, 1},
  };
  for (const Case& c : cases) {
    DoorSession s;
    session::ApplyDoor32Sys(c.lines, s);
    SCOPED_TRACE(c.lines[0] + " " + c.lines[1] + " " + (c.lines.size() > 5 ? c.lines[5] : ""));
    EXPECT_EQ(s.LocalSession, c.local);
    EXPECT_EQ(s.LineHandle, c.handle);
    EXPECT_EQ(s.Baud, c.baud);
    EXPECT_EQ(s.UserName, c.name);
    EXPECT_EQ(s.SecurityLevel, c.level);
    EXPECT_EQ(s.MinutesLeft, c.minutes);
    EXPECT_EQ(s.GraphicsLevel, c.graphics);
    EXPECT_EQ(s.NodeNumber, c.node);
  }
}

TEST(DorinfoReader, SpeedTextIsWhatStandsBeforeBaud) {
  EXPECT_EQ(session::DorinfoSpeedText("38400 BAUD,N,8,1"), "38400");
  EXPECT_EQ(session::DorinfoSpeedText("LOCALBAUD"), "LOCA");
  EXPECT_EQ(session::DorinfoSpeedText("0 BAUD"), "0");
  EXPECT_EQ(session::DorinfoSpeedText("ABAUD"), "");
  EXPECT_EQ(session::DorinfoSpeedText("2400"), "");
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ReadDropFileTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  DoorSession& s = session::TheSession();
  void SetUp() override { s.DropPath = home.path(); }
};

TEST_F(ReadDropFileTest, DoorSysWinsOverDorinfo) {
  home.Write("DOOR.SYS", Lines(DoorSys("COM2:", "9600", "DOOR SYS", "10", "20", "GR")));
  home.Write("DORINFO1.DEF", Lines(Dorinfo("COM1", "2400 BAUD", "DOR", "INFO", "1", "5", "6")));
  session::ReadDropFile();
  EXPECT_EQ(s.UserName, "Door Sys");
  EXPECT_EQ(s.Baud, 9600);
}

TEST_F(ReadDropFileTest, DorinfoOfTheNodeAndTimeCappedAt999) {
  home.Write("dorinfo3.def", Lines(Dorinfo("COM1", "2400 BAUD", "ann", "lee", "1", "5", "1440")));
  s.NodeNumber = 3;
  session::ReadDropFile();
  EXPECT_EQ(s.UserName, "Ann Lee");
  EXPECT_EQ(s.MinutesLeft, 999);
  EXPECT_NE(platform::ConsoleRowText(2).find("DOOR.SYS not found."), std::string::npos)
      << platform::ConsoleRowText(2);
}

TEST_F(ReadDropFileTest, Door32SysOnlyWhenNeitherOtherFileIsThere) {
  const std::string door32 =
      Lines(Door32Sys("2", "5", "38400", "DOOR THIRTYTWO", "", "10", "1440", "1", "1"));
  home.Write("door32.sys", door32);
  home.Write("DORINFO1.DEF", Lines(Dorinfo("COM1", "2400 BAUD", "DOR", "INFO", "1", "5", "6")));
  session::ReadDropFile();
  EXPECT_EQ(s.UserName, "Dor Info");
  EXPECT_EQ(s.LineHandle, -1);

  session::ResetSession();
  s.DropPath = home.path();
  std::filesystem::remove(home / "DORINFO1.DEF");
  session::ReadDropFile();
  EXPECT_EQ(s.UserName, "Door Thirtytwo");
  EXPECT_EQ(s.LineHandle, 5);
  EXPECT_EQ(s.MinutesLeft, 999);
}

TEST_F(ReadDropFileTest, NodeZeroReadsDorinfo0AndRunsAsNode1) {
  home.Write("DORINFO0.DEF", Lines(Dorinfo("COM1", "2400 BAUD", "ann", "lee", "1", "5", "6")));
  s.NodeNumber = 0;
  session::ReadDropFile();
  EXPECT_EQ(s.UserName, "Ann Lee");
  EXPECT_EQ(s.NodeNumber, 1);
}

TEST_F(ReadDropFileTest, LocalLoginTakesTheNodeFromTheFirstArgument) {
  platform::SetProgramArgs(std::vector<std::string>{home / "veldrix", "4", "/L"});
  s.LocalSession = true;
  s.UserName = "left over";
  session::ReadDropFile();
  EXPECT_EQ(s.NodeNumber, 4);
  EXPECT_EQ(s.UserName, "");
  EXPECT_EQ(s.GraphicsLevel, 3);
  EXPECT_EQ(s.MinutesLeft, 120);
  EXPECT_EQ(s.SecurityLevel, 255);
}

TEST_F(ReadDropFileTest, NoDropFileShowsTheBoxSoundsAndEndsWithZero) {
  int code = -1;
  try {
    session::ReadDropFile();
  } catch (const platform::Termination& t) {
    code = t.exitCode;
  }
  EXPECT_EQ(code, 0);
  // (70 - 19) div 2 = 25 .. (19 + 92) div 2 = 55; the message from column 31.
  std::string top = platform::ConsoleRowText(2);
  EXPECT_EQ(top.substr(24, 12), "\xDA\xC4\xB4 Error \xC3\xC4");
  EXPECT_EQ(top[54], '\xBF');
  EXPECT_EQ(platform::ConsoleRowText(4).substr(30, 19), "No drop file found!");
  EXPECT_EQ(platform::ConsoleCellAt(31, 4).attr & 0x0F, 14);
  EXPECT_EQ(platform::ConsoleCellAt(25, 2).attr & 0x0F, 4);
  EXPECT_EQ(platform::ConsoleCellAt(29, 2).attr & 0x0F, 15);
  EXPECT_EQ(platform::ConsoleRowText(6)[24], '\xC0');
  EXPECT_EQ(platform::ConsoleRowText(6)[54], '\xD9');
  std::vector<int> tones;
  for (const platform::SpeakerCall& call : platform::SpeakerLog()) tones.push_back(call.hertz);
  EXPECT_EQ(tones, (std::vector<int>{500, 750, 1000, 0}));
  EXPECT_EQ(home.Clock().SleptMs(), 120 + 120 + 200 + 1500);
}

// A line of any length is read to its end and keeps its first 255
// characters; the lines after it stay where they are (at about 64 KB the
// later fields once read as empty: no ANSI and no time left).
TEST_F(ReadDropFileTest, ALongLineKeepsItsFirst255CharactersAndTheLaterFieldsInPlace) {
  for (std::size_t length : {256u, 4096u, 65000u, 200000u}) {
    SCOPED_TRACE(length);
    session::ResetSession();
    s.DropPath = home.path();
    std::vector<std::string> lines = DoorSys("COM2:", "9600", "ANN LEE", "10", "20", "GR");
    lines[3] = std::string(length, 'Y');
    home.Write("DOOR.SYS", Lines(lines));
    session::ReadDropFile();
    EXPECT_EQ(s.UserName, "Ann Lee");
    EXPECT_EQ(s.SecurityLevel, 10);
    EXPECT_EQ(s.MinutesLeft, 20);
    EXPECT_EQ(s.GraphicsLevel, 3);
  }
}

// A drop file that is no regular file is no drop file: a named pipe no
// host writes held the door in open() for ever, past a hang-up.
TEST_F(ReadDropFileTest, ADropFileThatIsNoRegularFileIsNotFound) {
  for (const char* kind : {"a named pipe", "a device", "a directory"}) {
    SCOPED_TRACE(kind);
    platform::ConsoleReset();
    session::ResetSession();
    s.DropPath = home.path();
    std::filesystem::remove_all(home / "DOOR.SYS");
    const std::string path = home / "DOOR.SYS";
    if (std::string(kind) == "a named pipe") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (std::string(kind) == "a device") {
      std::filesystem::create_symlink("/dev/zero", path);
    } else {
      std::filesystem::create_directory(path);
    }
    EXPECT_EQ(testsupport::ExitCodeOf([] { session::ReadDropFile(); }), 0);
    EXPECT_EQ(platform::ConsoleRowText(4).substr(30, 19), "No drop file found!");
  }
  std::filesystem::remove_all(home / "DOOR.SYS");
}

}  // namespace
