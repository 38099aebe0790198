// Child programs: the command interpreter, exit statuses and start
// errors, the protocol macros, the line handed to a child and taken back,
// the terminal resynchronisation, the transfer log and the CRC-32.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

#include "door/context/config.h"
#include "door/export/external_programs.h"
#include "door/export/transfer_log.h"
#include "door/serial/port_layer.h"
#include "door/store/list_view.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "platform/crc32.h"
#include "platform/dos_file.h"
#include "platform/fossil_driver.h"
#include "tests/export/export_fixture.h"
#include "tests/support/scoped_env.h"

namespace exporttest {
namespace {

class ExternalProgramsTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    env.Unset("COMSPEC");
    env.Unset("DSZLOG");
  }
  testsupport::ScopedEnv env;
};

TEST_F(ExternalProgramsTest, ExitStatusCarriesHowTheChildEnded) {
  WriteFile("plain.txt", "not a program");
  WriteFile("exit127", "#!/bin/sh\nexit 127\n");
  WriteFile("selfkill", "#!/bin/sh\nkill -$1 $$\nsleep 5\n");
  ::chmod((home + "exit127").c_str(), 0755);
  ::chmod((home + "selfkill").c_str(), 0755);
  const struct {
    std::string command;
    int startError, exitStatus;
  } cases[] = {
      {"exit 0", 0, 0},
      {"exit 3", 0, 3},
      {"kill -INT $$", 0, 256},
      {"kill -KILL $$", 0, 0x200 | SIGKILL},
      {"no-such-program-anywhere", 2, 2},
      {home + "plain.txt", 5, 5},
      // A program that ran and exited 127 is not a program not found.
      {home + "exit127", 0, 127},
      {"sh -c 'exit 127'", 0, 127},
      // A program ended by a signal, whether the shell execs it or not.
      {home + "selfkill INT", 0, 256},
      {home + "selfkill TERM", 0, 0x200 | SIGTERM},
      {"{ " + home + "selfkill INT; }", 0, 256},
      {"{ " + home + "selfkill HUP; }", 0, 0x200 | SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    exporting::ProgramRun run = exporting::RunProgram(c.command);
    EXPECT_EQ(run.StartError, c.startError);
    EXPECT_EQ(run.ExitStatus, c.exitStatus);
  }
}

// The same report for a program ended by a signal whichever shell runs it:
// bash execs the last command, dash does not and reports 128 + the signal.
TEST_F(ExternalProgramsTest, ASignalIsReportedAlikeByEveryShell) {
  WriteFile("selfkill", "#!/bin/sh\nkill -$1 $$\nsleep 5\n");
  ::chmod((home + "selfkill").c_str(), 0755);
  for (const char* shell : {"/bin/sh", "/bin/dash", "/bin/bash"}) {
    if (::access(shell, X_OK) != 0) continue;
    SCOPED_TRACE(shell);
    env.Set("COMSPEC", shell);
    EXPECT_EQ(exporting::RunProgram(home + "selfkill INT").ExitStatus, 256);
    EXPECT_EQ(exporting::RunProgram(home + "selfkill TERM").ExitStatus, 0x200 | SIGTERM);
    EXPECT_EQ(exporting::RunProgram("exit 3").ExitStatus, 3);
  }
}

TEST_F(ExternalProgramsTest, ComspecNamesTheInterpreter) {
  const struct {
    std::string comspec;
    int startError;
  } cases[] = {{"/bin/sh", 0}, {"/no/such/shell", 2}, {"/etc/passwd/sh", 3}, {"/tmp", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comspec);
    env.Set("COMSPEC", c.comspec);
    exporting::ProgramRun run = exporting::RunProgram("echo ran > " + home + "RAN");
    EXPECT_EQ(run.StartError, c.startError);
    EXPECT_EQ(run.ExitStatus, c.startError);
    EXPECT_EQ(HomeFile("RAN") == "ran\n", c.startError == 0);
    ::unlink((home + "RAN").c_str());
  }
}

TEST_F(ExternalProgramsTest, ChildWithoutTheLineReadsAndWritesNothingOfTheDoors) {
  line.Type("keys for the door");
  exporting::ProgramRun run =
      exporting::RunProgram("read x; echo \"[$x]\" > " + home + "IN; echo to-stdout");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(HomeFile("IN"), "[]\n");
  EXPECT_EQ(Sent(), "");
  EXPECT_TRUE(line.InputPending());
}

TEST_F(ExternalProgramsTest, TimeTheChildRanIsNoInactivity) {
  clock.Advance(120000);
  exporting::RunProgram("exit 0");
  EXPECT_EQ(term::TheInput().LastActivity, term::TimerSeconds());
}

TEST_F(ExternalProgramsTest, ProtocolMacrosInEitherCaseKeepTheLetterCase) {
  session::TheSession().ComPort = 2;
  session::TheSession().Baud = 14400;
  const struct {
    const char* templ;
    const char* macro;
    std::string value;
    std::int32_t locked;
    std::string command;
  } cases[] = {
      {"DSZ port *p speed *b sz *f", "*F", "/door/List.ZIP", 0, "DSZ port 2 speed 14400 sz /door/List.ZIP"},
      {"dsz port *P speed *B sz *F", "*F", "/door/L.ZIP", 38400, "dsz port 2 speed 38400 sz /door/L.ZIP"},
      {"Sz -Y", "*F", "/x", 0, "Sz -Y"},
      {"rz *D *d", "*D", "/home/My Door/DATA/", 0,
       "rz '/home/My Door/DATA/' '/home/My Door/DATA/'"},
      {"sz *F", "*F", "/odd/*F/it's", 0, "sz '/odd/*F/it'\\''s'"},
      // Inside the template's own quotes the value is not quoted again.
      {"sz \"*F\"", "*F", "/home/My Door/L.ZIP", 0, "sz \"/home/My Door/L.ZIP\""},
      {"sz '*F'", "*F", "/home/My Door/L.ZIP", 0, "sz '/home/My Door/L.ZIP'"},
      {"sz \"*F\"", "*F", "/a \"b\" $c `d` \\e", 0, "sz \"/a \\\"b\\\" \\$c \\`d\\` \\\\e\""},
      {"sz '*F'", "*F", "/it's", 0, "sz '/it'\\''s'"},
      {"sz -l \"x\" *F \"*F\" '\"*F' \\\"*F", "*F", "/a b", 0,
       "sz -l \"x\" '/a b' \"/a b\" '\"/a b' \\\"'/a b'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templ);
    session::WritableConfig().LockedBaud = c.locked;
    EXPECT_EQ(exporting::ProtocolCommand(c.templ, c.macro, c.value), c.command);
  }
}

TEST_F(ExternalProgramsTest, StartErrorTexts) {
  EXPECT_EQ(exporting::ProtocolStartErrorText(2), "ERROR: External Protocol File Not Found.   ");
  EXPECT_EQ(exporting::ProtocolStartErrorText(3), "ERROR: External Protocol Path Not Found.   ");
  EXPECT_EQ(exporting::ProtocolStartErrorText(8),
            "ERROR: Not Enough Memory Available To Run External Protocol.   ");
  EXPECT_EQ(exporting::ProtocolStartErrorText(5), "ERROR: Error Executing External Protocol.   ");
}

// The door on one end of a socketpair, as a host hands it the line.
class HandOverTest : public ExternalProgramsTest {
 protected:
  void SetUp() override {
    ExternalProgramsTest::SetUp();
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    driver_ = platform::NewDescriptorFossil(fds_[0], fds_[0]);
    platform::InstallFossilDriver(driver_.get());
    term::PortAcquire();
    WriteConfig();
  }
  void TearDown() override {
    term::PortRelease();
    platform::InstallFossilDriver(&line);
    ::close(fds_[0]);
    ::close(fds_[1]);
    ExternalProgramsTest::TearDown();
  }
  void WriteConfig() {
    session::DoorConfig config = session::TheConfig();
    config.ProtocolCount = 1;
    session::ProtocolRecord zmodem;
    zmodem.Title = "Zmodem";
    zmodem.HotKey = 'Z';
    const auto main = session::EncodeConfig(config);
    const auto record = session::EncodeProtocol(zmodem);
    WriteFile("VELDRIX.CFG", std::string(main.begin(), main.end()) + std::string(record.begin(), record.end()));
    session::TheProtocols().FileCount = 1;
  }
  std::string ReadCaller() {
    std::string got;
    char buffer[4096];
    ::fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = ::read(fds_[1], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    return got;
  }
  int fds_[2] = {-1, -1};
  std::unique_ptr<platform::FossilDriver> driver_;
};

TEST_F(HandOverTest, ChildTalksOnTheLineAfterTheDoorsQueuedOutput) {
  MakeList(3);
  term::SendRemote("door-before|");
  ASSERT_EQ(::write(fds_[1], "caller-typed\n", 13), 13);
  exporting::ProgramRun run =
      exporting::RunProtocol("printf child-wrote; read x; echo \"$x\" > *F", "*F", home + "GOT");
  EXPECT_EQ(run.StartError, 0);
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(ReadCaller(), "door-before|child-wrote");
  EXPECT_EQ(HomeFile("GOT"), "caller-typed\n");
  EXPECT_TRUE(LogHas("printf child-wrote; read x; echo \"$x\" > " + home + "GOT"));
}

TEST_F(HandOverTest, ListAndProtocolsComeBackFromDiskWithTheSearchView) {
  MakeList(20);
  session::LoadProtocols();
  store::TheStore().SearchText = "BOARD 1";
  store::TheStore().SearchFields = 1;
  store::ToggleView();
  ASSERT_EQ(store::TheList().VisibleCount, 10);
  Entry(5).Name = "Changed only in memory";
  // What the child sees: no list in memory, no protocols.
  exporting::ProgramRun run = exporting::RunProtocol("exit 4", "*F", "");
  EXPECT_EQ(run.ExitStatus, 4);
  const store::BbsList& list = store::TheList();
  ASSERT_EQ(list.Count, 20);
  EXPECT_EQ(Entry(5).Name.str(), "Board 05");
  EXPECT_TRUE(list.SearchMode);
  EXPECT_EQ(list.VisibleCount, 10);
  ASSERT_EQ(session::TheProtocols().Count, 1);
  EXPECT_EQ(session::Protocol(1)->Title.str(), "Zmodem");
}

TEST(ChildLineTest, TtyLineGetsItsSettingsBackWhateverTheChildLeft) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  struct termios before {};
  ASSERT_EQ(::tcgetattr(slave, &before), 0);
  platform::ChildRun run = platform::RunChild("/bin/sh", "stty raw -echo 2>/dev/null; exit 0", {slave, slave});
  EXPECT_EQ(run.exitStatus, 0);
  struct termios after {};
  ASSERT_EQ(::tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  ::close(slave);
  ::close(master);
}

TEST_F(ExternalProgramsTest, WaitForTerminalAsksUntilTheTerminalAnswers) {
  const struct {
    std::int64_t answerAfterMs;  // -1 = never
    int requests;
  } cases[] = {{0, 1}, {-1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requests);
    ClearSent();
    if (c.answerAfterMs >= 0) line.Type("\x1b[24;80R", c.answerAfterMs);
    const std::int64_t start = clock.MonotonicMs();
    exporting::WaitForTerminal();
    EXPECT_EQ(browsertest::Occurrences(Sent(), "\x1b[6n"), c.requests);
    EXPECT_EQ(clock.MonotonicMs() - start, 500 + 800 * c.requests + 600);
    EXPECT_FALSE(line.InputPending());
  }
}

TEST_F(ExternalProgramsTest, TransferLogLineIsSplitIntoItsWords) {
  const struct {
    std::string line;
    char status;
    std::int32_t bytes;
    std::uint16_t cps;
    std::string path;
  } cases[] = {
      {"Z  12345   2400 bps 240 cps 0 errors 0 1024 /door/DATA/AD.ANS -1", 'Z', 12345, 240,
       "/door/DATA/AD.ANS"},
      {"E 10 2400 bps 99", 'E', 10, 99, ""},
      {" Z 12345 2400 bps 240 cps 0 errors 0 1024 /x -1", 0, 0, 0, "1024"},
      {"Z many 2400 bps 70000 cps 0 errors 0 1024 /y", 'Z', 0, 70000 - 65536, "/y"},
      // A path is kept whole, however long.
      {"Z -5 1 2 3 4 5 6 7 8 " + std::string(300, 'p'), 'Z', -5, 3, std::string(300, 'p')},
      {"", 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    exporting::TransferLog log = exporting::ParseTransferLine(c.line);
    EXPECT_TRUE(log.Found);
    EXPECT_EQ(log.Status, c.status);
    EXPECT_EQ(log.Bytes, c.bytes);
    EXPECT_EQ(log.Cps, c.cps);
    EXPECT_EQ(log.FilePath, c.path);
  }
}

TEST_F(ExternalProgramsTest, TransferLogIsReadOnceAndDeleted) {
  EXPECT_FALSE(exporting::ReadTransferLog().Found);  // DSZLOG unset
  env.Set("DSZLOG", home + "DSZ.LOG");
  EXPECT_FALSE(exporting::ReadTransferLog().Found);  // no file
  WriteFile("DSZ.LOG", "Z 77 2400 bps 50 cps 0 errors 0 1024 /a/b.ans -1\r\nsecond line\r\n");
  exporting::TransferLog log = exporting::ReadTransferLog();
  EXPECT_TRUE(log.Found);
  EXPECT_EQ(log.Status, 'Z');
  EXPECT_EQ(log.Bytes, 77);
  EXPECT_EQ(log.FilePath, "/a/b.ans");
  EXPECT_FALSE(platform::FileExists(home + "DSZ.LOG"));
}

TEST_F(ExternalProgramsTest, FileCrc32IsThePkzipCrc) {
  WriteFile("EMPTY", "");
  WriteFile("DIGITS", "123456789");
  std::string big;
  for (int i = 0; i < 10000; ++i) big += static_cast<char>(i * 7);
  WriteFile("BIG", big);
  EXPECT_EQ(platform::FileCrc32(home + "EMPTY"), 0u);
  EXPECT_EQ(platform::FileCrc32(home + "DIGITS"), 0xCBF43926u);
  EXPECT_EQ(platform::FileCrc32(home + "BIG"), platform::Crc32(big));
  EXPECT_EQ(platform::Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// The advertisements the tests upload keep the CRC-32 (and so the AdId and
// the file name in DATA) they have always had.
struct AdCrcCase {
  const char* name;
  std::string bytes;
  std::uint32_t crc;
};
void PrintTo(const AdCrcCase& c, std::ostream* os) { *os << c.name; }

std::string SevenfoldBytes(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(i * 7);
  return bytes;
}

class AdCrcTest : public ExternalProgramsTest, public ::testing::WithParamInterface<AdCrcCase> {};

TEST_P(AdCrcTest, KeepsItsValue) {
  WriteFile("AD", GetParam().bytes);
  EXPECT_EQ(platform::FileCrc32(home + "AD"), GetParam().crc);
  EXPECT_EQ(platform::Crc32(GetParam().bytes), GetParam().crc);
}

INSTANTIATE_TEST_SUITE_P(
    StoredAds, AdCrcTest,
    ::testing::Values(AdCrcCase{"Harbour", "\x1b[1;33mCall The Harbour!\x1b[0m\r\n", 0x76268DB1u},
                      AdCrcCase{"NightSignal", "\x1b[1;36mThe Night Signal - call now\x1b[0m\r\n", 0xCE1A9A13u},
                      AdCrcCase{"TestBoard", "Call Test Board!\r\n", 0x7A82ACC2u},
                      // Over two of the reader's 4096-byte blocks.
                      AdCrcCase{"TenThousandBytes", SevenfoldBytes(10000), 0xA0B70144u}),
    [](const ::testing::TestParamInfo<AdCrcCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace exporttest
