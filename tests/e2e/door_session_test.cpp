// The real door program, started the way a host starts it: a drop file and
// VELDRIX.CFG in its home, a socketpair as the caller's line.
#include <gtest/gtest.h>
#include <ostream>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "door/records/bbs_record.h"
#include "door/records/day_number.h"
#include "door/session/in_use_flag.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "tests/support/caller_screen.h"
#include "tests/support/door_files.h"
#include "tests/support/door_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/flag_holder.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::DoorProcess;

class DoorE2eTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  std::string home = dir.path();

  void SetUp() override { Config(""); }

  void Write(const std::string& name, const std::string& bytes) { dir.Write(name, bytes); }
  std::string Read(const std::string& name) { return dir.Read(name); }
  bool Exists(const std::string& name) { return dir.Exists(name); }

  // VELDRIX.CFG from the defaults plus these `key = value` lines.
  void Config(const std::string& lines) {
    // The logo is off unless a test asks for it.
    std::string logo = lines.find("ShowLogo") == std::string::npos ? "ShowLogo = false\n" : "";
    Write("VELDRIX.CFG", testsupport::ConfigFromText("BbsName = \"Test Board\"\nSysopLevel = 100\n" + logo + lines));
  }
  void DoorSys(const std::string& name, const std::string& graphics = "GR",
               const std::string& level = "20", const std::string& minutes = "60") {
    Write("DOOR.SYS", testsupport::DoorSysText({"COM1:", "28800", name, level, minutes, graphics}));
  }
  // DOOR32.SYS of a telnet caller whose line the host left open on `handle`.
  void Door32Sys(const std::string& handle) {
    Write("DOOR32.SYS", "2\r\n" + handle +
                            "\r\n38400\r\nMystic BBS 1.12\r\n7\r\nANN LEE\r\nannie\r\n20\r\n"
                            "60\r\n1\r\n1\r\n");
  }
  static std::int32_t RealToday() {
    platform::RealClock clock;
    platform::DateTime now = clock.Now();
    return store::DayNumber(now.year, now.month, now.day);
  }
  void Index(const std::vector<store::BbsRecord>& records) {
    std::string bytes;
    for (const auto& r : records) {
      auto b = store::EncodeRecord(r);
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    Write("VELDRIX.IDX", bytes);
    Write("VELDRIX.DAT", "");
  }
  static testsupport::CallerScreen& Screen(const DoorProcess& door, testsupport::CallerScreen& screen) {
    screen.Feed(door.Output());
    return screen;
  }
  std::string Log() { return Read("VELDRIX.LOG"); }
  // Leaves the main list screen through Quit and the exit question.
  static void QuitFromList(DoorProcess& door) {
    ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
    door.Send("Q");
    ASSERT_TRUE(door.WaitFor("Exit To BBS:  Are You Sure?")) << door.VisibleText();
    door.Send("Y");
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(DoorE2eTest, AFirstSessionCreatesItsFilesAndLogsItself) {
  DoorSys("ANN LEE");
  DoorProcess door(home, {});
  QuitFromList(door);
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();
  std::string seen = door.VisibleText();
  EXPECT_TRUE(Has(seen, "Veldrix.Idx Not Found.  Creating New Data Files...")) << seen;
  for (const char* board : {"Veldrix Support BBS", "Harbour Lights", "The Night Signal"})
    EXPECT_TRUE(Has(seen, board)) << board;
  testsupport::CallerScreen screen;
  Screen(door, screen);
  EXPECT_EQ(screen.RowText(22), " Returning To Test Board...") << door.Output();
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.IDX"), 3u * store::kRecordBytes);
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.DAT"), 3u * store::kCommentBytes);
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.USR"), 47u);
  EXPECT_TRUE(std::filesystem::is_directory(home + "DATA"));
  EXPECT_FALSE(Exists("INUSE.FLG"));
  std::string log = Log();
  EXPECT_TRUE(Has(log, "\xF9" "Ann Lee entered Veldrix.  [28800 baud]\r\n")) << log;
  EXPECT_TRUE(Has(log, "\xF9" "Directory " + home + "DATA created.")) << log;
  EXPECT_TRUE(Has(log, "\xF9" "Default BBS list created.\r\n")) << log;
  EXPECT_TRUE(Has(log, "\xF9" "Ann Lee exited Veldrix.\r\n\r\n")) << log;
  EXPECT_FALSE(Has(log, "SysOp access")) << log;
  EXPECT_LT(log.find("entered"), log.find("Default BBS list"));
}

TEST_F(DoorE2eTest, TheLogoGreetsTheCallerBeforeTheList) {
  Config("ShowLogo = true\n");
  DoorSys("ANN LEE");
  Write("LOGO.ANS", "Welcome to the list of boards\r\n");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Welcome to the list of boards")) << door.VisibleText();
  door.Send("x");
  QuitFromList(door);
  EXPECT_EQ(door.Wait(), 0);
}

// The caller screen keeps the cursor where it was on ESC[2J, as xterm,
// PuTTY and tmux do: every screen after the first must home it itself.
TEST_F(DoorE2eTest, EachClearedScreenStartsAtTheTopOfAnXtermClassTerminal) {
  Config("ShowLogo = true\n");
  DoorSys("ANN LEE");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Paused")) << door.VisibleText();
  testsupport::CallerScreen logo;
  Screen(door, logo);
  EXPECT_EQ(logo.RowText(14), std::string(25, ' ') + "An Online BBS Listing Utility.");
  door.Send("x");
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  testsupport::CallerScreen list;
  Screen(door, list);
  EXPECT_EQ(list.RowText(1).substr(0, 21), " ZAV BBS Lister v0.04") << door.Output();
  EXPECT_EQ(list.Row(2), std::string(80, '\xC4'));
  EXPECT_NE(list.RowText(22).find("Quit"), std::string::npos) << list.RowText(22);
  EXPECT_EQ(list.RowText(14).find("An Online BBS"), std::string::npos) << "the logo is gone";
  door.Send("Q");
  ASSERT_TRUE(door.WaitFor("Exit To BBS:  Are You Sure?"));
  door.Send("Y");
  EXPECT_EQ(door.Wait(), 0);
}

TEST_F(DoorE2eTest, SysopAndAutoAddAreLogged) {
  DoorSys("SYSOP PERSON", "GR", "255");
  DoorProcess door(home, {"/A"});
  // Auto-add opens the entry editor; the sysop gives the add up.
  ASSERT_TRUE(door.WaitFor("Software  :")) << door.VisibleText();
  door.Send("\x1b");
  ASSERT_TRUE(door.WaitFor("Abort?")) << door.VisibleText();
  door.Send("Y");
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();
  std::string log = Log();
  EXPECT_TRUE(Has(log, "Sysop Person entered Veldrix.  [28800 baud]  [AutoAdd]\r\n")) << log;
  EXPECT_TRUE(Has(log, "\xF9" "User has SysOp access.\r\n")) << log;
}

TEST_F(DoorE2eTest, AnAddedBoardIsInTheListSortedByNameAfterANormalExit) {
  DoorSys("ANN LEE");
  DoorProcess first(home, {});
  QuitFromList(first);  // the default list of three boards
  ASSERT_EQ(first.Wait(), 0) << first.ErrorText();
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  door.Send("A");
  ASSERT_TRUE(door.WaitFor("Software  :")) << door.VisibleText();
  // Name, SysOp (the caller), phone (###-###-####), location, software,
  // both speeds, hours, no fee, no networks, one comment line, then Yes.
  door.Send("aardvark point\r\r6135550123\rottawa\rmystic\r\r\r24 hours\r\r\rA new board.\r\r\r");
  ASSERT_TRUE(door.WaitFor("Aardvark Point")) << door.VisibleText();
  QuitFromList(door);
  ASSERT_EQ(door.Wait(), 0) << door.ErrorText();
  const std::string idx = Read("VELDRIX.IDX");
  ASSERT_EQ(idx.size(), 4u * store::kRecordBytes);
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i)
    names.push_back(
        store::DecodeRecord(reinterpret_cast<const std::uint8_t*>(idx.data()) + i * store::kRecordBytes)
            .Name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"Aardvark Point", "Harbour Lights", "The Night Signal",
                                             "Veldrix Support BBS"}));
  const store::BbsRecord added =
      store::DecodeRecord(reinterpret_cast<const std::uint8_t*>(idx.data()));
  EXPECT_EQ(added.Phone.str(), "613-555-0123");
  EXPECT_EQ(added.AddedBy.str(), "Ann Lee");
  EXPECT_EQ(added.MaxBaud, 8) << "a 28800 caller starts on 28.8";
  EXPECT_EQ(Read("VELDRIX.DAT").size(), 4u * store::kCommentBytes);
  EXPECT_TRUE(Has(Read("VELDRIX.LOG"), "Added BBS \"Aardvark Point\" to list."));
}

// The boards of a fresh list carry phone numbers the default phone mask
// accepts, so the sysop can edit one without typing its number again.
TEST_F(DoorE2eTest, ADefaultBoardIsEditedAndSavedWithItsOwnPhoneNumber) {
  DoorSys("ANN LEE", "GR", "100");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  door.Send("1\r");
  ASSERT_TRUE(door.WaitFor("Verify")) << door.VisibleText();
  door.Send("E");
  // The name field opens for editing: the name, then the field's shading.
  ASSERT_TRUE(door.WaitFor("Veldrix Support BBS\xB0")) << door.VisibleText();
  // Enter on every field as it stands: ten fields, four comment lines and
  // the blank fifth line.
  door.Send(std::string(15, '\r'));
  ASSERT_TRUE(door.WaitFor("Would You Like To Save This BBS?")) << door.VisibleText();
  EXPECT_FALSE(Has(door.VisibleText(), "You Must Enter A Complete Phone Number!"));
  door.Send("Y");
  for (int i = 0; i < 300 && !Has(Log(), "Edited BBS"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Has(Log(), "Edited BBS \"Veldrix Support BBS\".")) << Log();
  door.HangUp();
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();
}

TEST_F(DoorE2eTest, AHeldDoorTurnsTheCallerAwayAndKeepsTheFlag) {
  DoorSys("ANN LEE");
  std::string held = session::EncodeInUseFlag({RealToday() + 1, 0});
  testsupport::FlagHolder otherNode(home + "INUSE.FLG", held);
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Please Try Again Later.")) << door.Output();
  door.Send("x");
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_EQ(Read("INUSE.FLG"), held);
  EXPECT_FALSE(Exists("VELDRIX.LOG"));
  EXPECT_FALSE(Exists("VELDRIX.USR"));
  testsupport::CallerScreen screen;
  EXPECT_EQ(Screen(door, screen).RowText(1),
            "Someone Is Currently Using This Door On Another Node.  Please Try Again Later.");
}

TEST_F(DoorE2eTest, HangingUpDuringTheInUseNoticeLeavesTheOtherNodesFlag) {
  DoorSys("ANN LEE");
  std::string held = session::EncodeInUseFlag({RealToday() + 1, 0});
  testsupport::FlagHolder otherNode(home + "INUSE.FLG", held);
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Please Try Again Later.")) << door.VisibleText();
  door.HangUp();
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_EQ(Read("INUSE.FLG"), held);
  EXPECT_FALSE(Has(Log(), "exited Veldrix.")) << Log();
  // The refusal logs nothing, and neither does the hang-up after it.
  EXPECT_FALSE(Has(Log(), "Lost carrier.")) << Log();
  EXPECT_FALSE(Exists("VELDRIX.LOG"));
  EXPECT_FALSE(Exists("VELDRIX.USR"));
}

// Nothing can catch SIGKILL, so the killed session's flag stays with an
// expiry ahead; the next node finds no live session holding it.
TEST_F(DoorE2eTest, TheFlagOfAKilledSessionDoesNotLockTheNextCallerOut) {
  DoorSys("ANN LEE");
  {
    DoorProcess killed(home, {});
    ASSERT_TRUE(killed.WaitFor("Quit")) << killed.VisibleText();
    killed.Signal(SIGKILL);
    killed.Wait(3000);
  }
  ASSERT_TRUE(Exists("INUSE.FLG"));
  DoorProcess next(home, {});
  ASSERT_TRUE(next.WaitFor("Quit")) << next.VisibleText();
  EXPECT_TRUE(Has(Log(), "INUSE.FLG was left by a session that has ended; taken over.")) << Log();
  next.HangUp();
  EXPECT_EQ(next.Wait(3000), 0);
  EXPECT_FALSE(Exists("INUSE.FLG"));
}

TEST_F(DoorE2eTest, HangingUpOnTheListEndsTheSessionForced) {
  DoorSys("ANN LEE");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  door.HangUp();
  EXPECT_EQ(door.Wait(3000), 0);
  EXPECT_TRUE(Has(Log(), "Ann Lee exited Veldrix.")) << Log();
  EXPECT_FALSE(Exists("INUSE.FLG"));
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.USR"), 47u);
}

TEST_F(DoorE2eTest, TheHostEndingTheNodeWithSigtermEndsTheSessionForced) {
  DoorSys("ANN LEE");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  door.Signal(SIGTERM);
  EXPECT_EQ(door.Wait(3000), 0);
  EXPECT_TRUE(Has(Log(), "Ann Lee exited Veldrix.")) << Log();
  EXPECT_FALSE(Exists("INUSE.FLG"));
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.USR"), 47u);
}

// A local session ended from outside (kill, shutdown) or by the sysop's
// terminal closing leaves through the forced exit as well, so the other
// nodes are not locked out by a flag nobody holds any more.
TEST_F(DoorE2eTest, ALocalSessionEndedBySignalLeavesThroughTheForcedExit) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signalNumber);
    std::filesystem::remove(home + "VELDRIX.LOG");
    DoorProcess door(home, {"/L", "/V"});
    // No screen in a local session with /V: the list is up once the
    // default list has been written.
    for (int i = 0; i < 200 && !Has(Log(), "Default BBS list created."); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Has(Log(), "Default BBS list created.")) << Log();
    ASSERT_TRUE(Exists("INUSE.FLG"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    door.Signal(signalNumber);
    EXPECT_EQ(door.Wait(3000), 0) << door.ErrorText();
    EXPECT_TRUE(Has(Log(), "Sysop exited Veldrix.")) << Log();
    EXPECT_FALSE(Exists("INUSE.FLG"));
    std::filesystem::remove(home + "VELDRIX.IDX");
  }
}

// A host marks a local session in the drop file. Without a terminal on
// standard input and output the door serves that line as the caller's; on
// a terminal it is the sysop's local session, with its screen. Either way
// keys, hang-ups and signals end it through its exit, never by the time
// limit or a kill that leaves INUSE.FLG behind.
TEST_F(DoorE2eTest, ASessionTheDropFileMarksLocalIsServedOnStandardInputAndOutput) {
  const std::string dorinfo = "BOARD\r\nSYSOP\r\nPERSON\r\nCOM0\r\n%s\r\n0\r\nANN\r\nLEE\r\nCITY\r\n1\r\n20\r\n60\r\n";
  struct Case {
    const char* name;
    const char* dorinfoSpeed;  // "" = DOOR.SYS with COM0:, "door32" = DOOR32.SYS type 0
    bool byKeys;               // else the host's SIGTERM
  } cases[] = {
      {"DOOR.SYS COM0:, Quit", "", true},
      {"DORINFO LOCAL BAUD, SIGTERM", "LOCAL BAUD", false},
      {"DORINFO 0 BAUD, Quit", "0 BAUD", true},
      {"DOOR32.SYS comm type 0, SIGTERM", "door32", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* file : {"VELDRIX.LOG", "DOOR.SYS", "DORINFO1.DEF", "DOOR32.SYS"})
      std::filesystem::remove(home + file);
    if (std::string(c.dorinfoSpeed) == "door32") {
      Write("DOOR32.SYS", "0\r\n0\r\n0\r\nHost BBS\r\n1\r\nAnn Lee\r\nann\r\n20\r\n60\r\n1\r\n1\r\n");
    } else if (*c.dorinfoSpeed) {
      std::string text = dorinfo;
      text.replace(text.find("%s"), 2, c.dorinfoSpeed);
      Write("DORINFO1.DEF", text);
    } else {
      DoorSys("ANN LEE");
      std::string text = Read("DOOR.SYS");
      Write("DOOR.SYS", "COM0:" + text.substr(text.find("\r\n")));
    }
    DoorProcess door(home, {});
    if (c.byKeys) {
      QuitFromList(door);
    } else {
      ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
      door.Signal(SIGTERM);
    }
    EXPECT_EQ(door.Wait(3000), 0) << door.ErrorText();
    EXPECT_TRUE(Has(Log(), "Ann Lee entered Veldrix.  [Local]")) << Log();
    EXPECT_TRUE(Has(Log(), "Ann Lee exited Veldrix.")) << Log();
    EXPECT_FALSE(Exists("INUSE.FLG"));
  }
}

TEST_F(DoorE2eTest, ASessionTheDropFileMarksLocalOnATerminalIsTheSysopsLocalSession) {
  struct Case {
    const char* name;
    int signalNumber;  // 0 = Quit by keys
  } cases[] = {{"Quit", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(home + "VELDRIX.LOG");
    DoorSys("ANN LEE");
    std::string text = Read("DOOR.SYS");
    Write("DOOR.SYS", "COM0:" + text.substr(text.find("\r\n")));
    DoorProcess door(home, {}, "", testsupport::DoorLine::Terminal);
    // The sysop's screen draws the list on the terminal, and the sysop's
    // keys reach the door.
    ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
    if (c.signalNumber == 0) {
      door.Send("Q");
      ASSERT_TRUE(door.WaitFor("Are You Sure?")) << door.VisibleText();
      door.Send("Y");
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      door.Signal(c.signalNumber);
    }
    EXPECT_EQ(door.Wait(3000), 0) << door.ErrorText();
    EXPECT_TRUE(Has(Log(), "Ann Lee entered Veldrix.  [Local]")) << Log();
    EXPECT_TRUE(Has(Log(), "Ann Lee exited Veldrix.")) << Log();
    EXPECT_FALSE(Exists("INUSE.FLG"));
  }
}

// The sysop's terminal hanging up ends a local session through the forced
// exit even when no SIGHUP comes: the terminal is not the door's
// controlling terminal, or a console shell held it when it closed.
TEST_F(DoorE2eTest, TheSysopsTerminalHangingUpEndsALocalSessionWithoutASignal) {
  Write("cat-shell", "#!/bin/sh\necho shell-ready\nexec cat\n");
  std::filesystem::permissions(home + "cat-shell", std::filesystem::perms::owner_all);
  testsupport::ScopedEnv env;
  env.Set("SHELL", home + "cat-shell");
  for (const bool shell : {false, true}) {
    SCOPED_TRACE(shell ? "after a console shell" : "no shell");
    std::filesystem::remove(home + "VELDRIX.LOG");
    DoorProcess door(home, {"/L"}, "", testsupport::DoorLine::ForeignTerminal);
    ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
    if (shell) {
      door.Send("\x1bj");
      ASSERT_TRUE(door.WaitFor("shell-ready")) << door.VisibleText();
    }
    door.HangUp();
    EXPECT_EQ(door.Wait(3000), 0) << door.ErrorText();
    EXPECT_TRUE(Has(Log(), "Sysop exited Veldrix.")) << Log();
    EXPECT_FALSE(Exists("INUSE.FLG"));
  }
}

TEST_F(DoorE2eTest, AStaleFlagLetsTheCallerIn) {
  DoorSys("ANN LEE");
  Write("INUSE.FLG", session::EncodeInUseFlag({RealToday() - 1, 1439}));
  DoorProcess door(home, {});
  QuitFromList(door);
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_TRUE(Has(Log(), "Ann Lee entered Veldrix.")) << Log();
  EXPECT_FALSE(Exists("INUSE.FLG"));
}

TEST_F(DoorE2eTest, ALockedOutCallerSeesTheNoticeWhateverTheCase) {
  DoorSys("ANN LEE");
  Write("VELDRIX.LOK", "; ann lee is welcome again\r\nann LEE\r\n");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Let You Back In.")) << door.Output();
  door.Send("x");
  EXPECT_EQ(door.Wait(), 0);
  testsupport::CallerScreen screen;
  Screen(door, screen);
  EXPECT_EQ(screen.RowText(11), std::string(13, ' ') + "Because Of Your Disruptive Behaviour On This BBS, The");
  EXPECT_EQ(screen.RowText(12), std::string(15, ' ') + "SysOp Has Removed Your Access To The Door.  When");
  EXPECT_EQ(screen.RowText(13), std::string(14, ' ') + "S/He Decides That You Are Worthy Of Treatment As A");
  EXPECT_EQ(screen.RowText(14), std::string(19, ' ') + "Human Being, S/He *MAY* Let You Back In.");
  std::string log = Log();
  EXPECT_TRUE(Has(log, "User is locked out of Veldrix.")) << log;
  EXPECT_TRUE(Has(log, "Ann Lee exited Veldrix.")) << log;
  EXPECT_FALSE(Exists("VELDRIX.IDX"));  // the list was never opened
  EXPECT_FALSE(Exists("VELDRIX.USR"));
  EXPECT_FALSE(Exists("INUSE.FLG"));
}

TEST_F(DoorE2eTest, ADataDirectoryThatCannotBeMadeHaltsTheDoor) {
  DoorSys("ANN LEE");
  Write("DATA", "a file where the directory should be");
  DoorProcess door(home, {});
  EXPECT_EQ(door.Wait(), 0);
  std::string log = Log();
  EXPECT_TRUE(Has(log, "Error creating data directory - Program halted.")) << log;
  EXPECT_TRUE(Has(log, "Ann Lee exited Veldrix.")) << log;
  EXPECT_FALSE(Has(door.VisibleText(), "Returning To"));
  EXPECT_FALSE(Exists("VELDRIX.IDX"));
  EXPECT_FALSE(Exists("INUSE.FLG"));
}

TEST_F(DoorE2eTest, ACallerWithoutAnsiIsTurnedAway) {
  Write("DORINFO1.DEF",
        "BOARD\r\nSYSOP\r\nPERSON\r\nCOM1\r\n9600 BAUD,N,8,1\r\n0\r\nPLAIN\r\nCALLER\r\nCITY\r\n0\r\n20\r\n60\r\n");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("terminal software.")) << door.Output();
  door.Send("x");
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_TRUE(Has(door.VisibleText(), "YEGADS!!!  Is it possible?!?!  You don't"));
  EXPECT_TRUE(Has(door.VisibleText(), "ZAV BBS Listing Door v0.04\xE1"));
  std::string log = Log();
  EXPECT_TRUE(Has(log, "Plain Caller entered Veldrix.  [9600 baud]")) << log;
  EXPECT_TRUE(Has(log, "User's terminal does not support the ANSI emulation.")) << log;
  EXPECT_TRUE(Has(log, "Plain Caller exited Veldrix.")) << log;
  EXPECT_FALSE(Has(door.VisibleText(), "Returning To"));
  EXPECT_FALSE(Exists("VELDRIX.IDX"));
}

TEST_F(DoorE2eTest, TheSysopsNoAnsiScreenReplacesTheBuiltInText) {
  DoorSys("ANN LEE", "NG");
  Write("NOANSI.ASC", "Get a better terminal, please.\r\n");
  DoorProcess door(home, {});
  ASSERT_TRUE(door.WaitFor("Get a better terminal, please.")) << door.Output();
  door.Send("x");
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_FALSE(Has(door.VisibleText(), "YEGADS"));
}

TEST_F(DoorE2eTest, NoDropFileEndsWithZeroAndNothingForTheCaller) {
  DoorProcess door(home, {});
  EXPECT_EQ(door.Wait(10000), 0);
  EXPECT_EQ(door.Output(), "");
  // Standard error is a file here, not the caller's line: the host's log.
  EXPECT_EQ(door.ErrorText(),
            "veldrix: No drop file found!  Looked for DOOR.SYS, DORINFO1.DEF and DOOR32.SYS in "
            "the current directory.\n");
  EXPECT_FALSE(Exists("INUSE.FLG"));
  // The log holds the failure and nothing else: no session began.
  const std::string log = Read("VELDRIX.LOG");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\xF9'), 1) << log;
  EXPECT_NE(log.find("\xF9No drop file found!"), std::string::npos) << log;
}

TEST_F(DoorE2eTest, StaleEntriesArePurgedAtStartUp) {
  Config("PurgeDays = 30\n");
  DoorSys("ANN LEE");
  std::vector<store::BbsRecord> records(3);
  const char* names[] = {"Old Board", "Fresh Board", "Older Board"};
  const int ages[] = {30, 29, 400};
  for (int i = 0; i < 3; ++i) {
    records[i].Name = names[i];
    records[i].Phone = std::to_string(i);
    records[i].Verified = records[i].Created = RealToday() - ages[i];
  }
  Index(records);
  DoorProcess door(home, {});
  QuitFromList(door);
  EXPECT_EQ(door.Wait(), 0);
  EXPECT_TRUE(Has(door.VisibleText(), "Deleting BBS \"Old Board\"..."));
  EXPECT_TRUE(Has(door.VisibleText(), "Deleting BBS \"Older Board\"..."));
  std::string log = Log();
  EXPECT_TRUE(Has(log, "MAINTENANCE: Deleting BBS \"Old Board\".")) << log;
  EXPECT_TRUE(Has(log, "MAINTENANCE: Deleting BBS \"Older Board\".")) << log;
  EXPECT_FALSE(Has(log, "Fresh Board")) << log;
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.IDX"), 1u * store::kRecordBytes);
  EXPECT_EQ(Read("VELDRIX.IDX").substr(1, 11), "Fresh Board");
}

TEST_F(DoorE2eTest, ARunTimeFaultIsShownToTheCallerAndEndsWithZero) {
  DoorSys("ANN LEE");
  std::filesystem::create_directory(home + "VELDRIX.IDX");
  Write("VELDRIX.IDX/x", "");
  DoorProcess door(home, {});
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();
  testsupport::CallerScreen screen;
  Screen(door, screen);
  // The caller's screen is cleared and the report starts at the top, also
  // in terminals that leave the cursor where it was on a clear.
  EXPECT_EQ(screen.RowText(1), "Runtime Error (5): File access denied") << door.Output();
  EXPECT_EQ(screen.RowText(2), "Address = LoadList");
  EXPECT_FALSE(Exists("INUSE.FLG"));
  EXPECT_TRUE(Has(Log(), "Runtime error #")) << Log();
}

TEST_F(DoorE2eTest, AMissingConfigurationEndsWithZero) {
  std::filesystem::remove(home + "VELDRIX.CFG");
  DoorSys("ANN LEE");
  DoorProcess door(home, {});
  EXPECT_EQ(door.Wait(10000), 0);
  EXPECT_FALSE(Exists("INUSE.FLG"));
  // The log holds the failure and nothing else: no session began.
  const std::string log = Read("VELDRIX.LOG");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\xF9'), 1) << log;
  EXPECT_NE(log.find("\xF9" "ERROR!  Unable to locate VELDRIX.CFG"), std::string::npos) << log;
}

// Files far larger than anything the door uses: a VELDRIX.IDX of 3 GB (a
// sparse file) under a 1.5 GB address-space limit loads its first 500
// records, and a DOOR.SYS that is a link to /dev/zero is read no further
// than a drop file's lines. Neither ends in an abort.
TEST_F(DoorE2eTest, OversizedFilesAreReadOnlyAsFarAsTheyAreUsed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#else
  DoorSys("ANN LEE");
  std::vector<store::BbsRecord> records(600);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].Name = "Board " + std::to_string(i + 1);
    records[i].Verified = records[i].Created = RealToday();
  }
  Index(records);
  ASSERT_EQ(::truncate((home + "VELDRIX.IDX").c_str(), 3LL << 30), 0);
  rlimit saved{};
  ::getrlimit(RLIMIT_AS, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 1536ULL << 20;
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
  {
    DoorProcess door(home, {});  // the child keeps the limit
    ::setrlimit(RLIMIT_AS, &saved);
    ASSERT_TRUE(door.WaitFor("Quit", 10000)) << door.VisibleText() << door.ErrorText();
    EXPECT_TRUE(Has(door.VisibleText(), "Board 1 ")) << door.VisibleText();
    door.HangUp();
    EXPECT_EQ(door.Wait(5000), 0) << door.ErrorText();
  }
  std::filesystem::remove(home + "DOOR.SYS");
  std::filesystem::create_symlink("/dev/zero", home + "DOOR.SYS");
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
  DoorProcess door(home, {});
  ::setrlimit(RLIMIT_AS, &saved);
  EXPECT_EQ(door.Wait(10000), 0) << door.ErrorText();
  EXPECT_FALSE(Exists("INUSE.FLG"));
#endif
}

// The program in ".../ho\\me/": every file lives there, not in ".../ho/me/".
TEST_F(DoorE2eTest, AHomeWithABackslashInItsNameKeepsItsFilesThere) {
  std::string odd = home + "ho\\me/";
  std::filesystem::create_directories(odd);
  std::filesystem::create_directories(home + "ho/me");
  std::filesystem::copy_file(home + "VELDRIX.CFG", odd + "VELDRIX.CFG");
  DoorSys("ANN LEE");
  std::filesystem::rename(home + "DOOR.SYS", odd + "DOOR.SYS");
  DoorProcess door(odd, {});
  QuitFromList(door);
  EXPECT_EQ(door.Wait(5000), 0) << door.ErrorText();
  for (const char* name : {"VELDRIX.CFG", "VELDRIX.IDX", "VELDRIX.DAT", "VELDRIX.LOG", "VELDRIX.USR"})
    EXPECT_TRUE(std::filesystem::exists(odd + name)) << name;
  EXPECT_TRUE(std::filesystem::is_empty(home + "ho/me"));
}

}  // namespace

namespace {

const std::string kTelnetOffer = "\xFF\xFB\x01\xFF\xFB\x03\xFF\xFB" + std::string(1, '\0') +
                                 "\xFF\xFD" + std::string(1, '\0') + "\xFF\xFD\x18";
const std::string kSendTerminalType = "\xFF\xFA\x18\x01\xFF\xF0";

// What the door sent with its telnet commands taken out (collected in
// `commands`) and 0xFF undoubled: what a telnet client shows.
std::string WithoutTelnet(const std::string& bytes, std::string& commands) {
  std::string shown;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\xFF' || i + 1 >= bytes.size()) {
      shown += bytes[i];
    } else if (bytes[i + 1] == '\xFF') {
      shown += bytes[++i];
    } else if (bytes[i + 1] == '\xFA') {  // a subnegotiation, to its IAC SE
      const std::size_t end = bytes.find("\xFF\xF0", i);
      const std::size_t stop = end == std::string::npos ? bytes.size() : end + 2;
      commands += bytes.substr(i, stop - i);
      i = stop - 1;
    } else {
      commands += bytes.substr(i, 3);
      i += 2;
    }
  }
  return shown;
}

TEST_F(DoorE2eTest, ADoor32SysSessionRunsOnTheDescriptorTheHostLeftOpen) {
  Door32Sys("5");
  DoorProcess door(home, {}, "", testsupport::DoorLine::Socket, 5);
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  testsupport::CallerScreen list;
  Screen(door, list);
  EXPECT_EQ(list.RowText(1).substr(0, 21), " ZAV BBS Lister v0.04");
  QuitFromList(door);
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();
  testsupport::CallerScreen screen;
  Screen(door, screen);
  EXPECT_EQ(screen.RowText(22), " Returning To Test Board...");
  EXPECT_TRUE(Has(Log(), "\xF9" "Ann Lee entered Veldrix.  [38400 baud]\r\n")) << Log();
}

TEST_F(DoorE2eTest, ACrashIsReportedOnTheDescriptorTheHostLeftOpen) {
  Door32Sys("5");
  DoorProcess door(home, {}, "", testsupport::DoorLine::Socket, 5);
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  door.Signal(SIGSEGV);
  door.Wait();
  EXPECT_TRUE(Has(door.VisibleText(), "Runtime Error (")) << door.VisibleText();
  testsupport::CallerScreen screen;
  Screen(door, screen);
  EXPECT_EQ(screen.RowText(1).substr(0, 15), "Runtime Error (") << door.Output();
  EXPECT_FALSE(Exists("INUSE.FLG"));
}

TEST_F(DoorE2eTest, ADoor32SysHandleThatIsNotOpenLeavesTheLineOnStandardInputOutput) {
  Door32Sys("250");
  DoorProcess door(home, {});
  QuitFromList(door);
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();
  EXPECT_TRUE(Has(Log(), "DOOR32.SYS comm handle 250 is not open; using stdin/stdout."))
      << Log();
  EXPECT_TRUE(Has(Log(), "Ann Lee entered Veldrix.")) << Log();
}

TEST_F(DoorE2eTest, ATelnetLineNegotiatesAndFindsTheKeysAmongItsCommands) {
  Config("ShowLogo = true\n");
  DoorSys("ANN LEE");
  Write("LOGO.ANS", "Our logo \xFF end\r\n");
  DoorProcess door(home, {"/T"});
  ASSERT_TRUE(door.WaitFor("Paused")) << door.VisibleText();
  EXPECT_EQ(door.Output().substr(0, kTelnetOffer.size()), kTelnetOffer) << "the offer comes first";
  EXPECT_TRUE(Has(door.Output(), "Our logo \xFF\xFF end")) << "0xFF is doubled";
  // A client's answers and requests: the offers taken, its terminal type
  // offered (and asked for), a window size sent; a key behind a command
  // split over two writes.
  door.Send("\xFF\xFD\x01\xFF\xFD\x03\xFF\xFB\x18\xFF");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  door.Send("\xF1x");
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  door.Send("\xFF\xFA\x1F" + std::string("\0\x50\0\x18", 4) + "\xFF\xF0Q");
  ASSERT_TRUE(door.WaitFor("Exit To BBS:  Are You Sure?")) << door.VisibleText();
  door.Send("Y");
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();
  std::string commands;
  testsupport::CallerScreen screen;
  screen.Feed(WithoutTelnet(door.Output(), commands));
  EXPECT_EQ(commands, kTelnetOffer + kSendTerminalType) << "the terminal type alone is answered";
  EXPECT_EQ(screen.RowText(22), " Returning To Test Board...");
}

// On a /T line the caller's terminal names its type. xterm, PuTTY and tmux
// send DEL for Backspace: there DEL erases before the cursor and no longer
// asks a sysop-level caller to delete the marked board; SyncTERM sends DEL
// for Delete, which keeps its meaning. /DB and /DD force either reading.
struct DelCase {
  const char* name;
  std::vector<std::string> args;
  const char* terminal;  // "" for a client that does not tell
  bool deletes;          // DEL on the main list asks "Delete BBS"
};
void PrintTo(const DelCase& c, std::ostream* os) { *os << c.name; }

const DelCase kDelCases[] = {
    {"AnXtermCallersDelIsBackspace", {"/T"}, "xterm-256color", false},
    {"ASynctermCallersDelIsDelete", {"/T"}, "syncterm", true},
    {"AClientThatDoesNotTellKeepsDelete", {"/T"}, "", true},
    {"DDForcesDeleteForAnXterm", {"/T", "/DD"}, "xterm", true},
    {"DBForcesBackspaceWithoutTelnet", {"/DB"}, "", false},
    {"UTurnsDelIntoBackspace", {"/U"}, "", false},
    {"UAndDDKeepDelete", {"/U", "/dd"}, "", true},
};

class DelReadingTest : public DoorE2eTest, public ::testing::WithParamInterface<DelCase> {};

TEST_P(DelReadingTest, TheCallersDelReadsAsTheTerminalMeansIt) {
  const DelCase& c = GetParam();
  DoorSys("ANN LEE", "GR", "100");
  DoorProcess door(home, c.args);
  if (std::string(c.terminal).empty()) {
    if (c.args[0] == "/T") door.Send("\xFF\xFC\x18");  // WONT TERMINAL-TYPE
  } else {
    door.Send("\xFF\xFB\x18");
    ASSERT_TRUE(door.WaitForBytes(kSendTerminalType)) << "the door asks the type";
    door.Send("\xFF\xFA\x18" + std::string(1, '\0') + c.terminal + "\xFF\xF0");
  }
  ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
  door.Send("\x7f");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  door.Send("N");  // No to the delete question, or Next on the list
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  door.Send("Q");
  ASSERT_TRUE(door.WaitFor("Exit To BBS:  Are You Sure?")) << door.VisibleText();
  door.Send("Y");
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();
  EXPECT_EQ(Has(door.VisibleText(), "Delete BBS:  Are You Sure?"), c.deletes) << door.VisibleText();
}

INSTANTIATE_TEST_SUITE_P(Terminals, DelReadingTest, ::testing::ValuesIn(kDelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A UTF-8 caller's screen holds the same characters in the same places as
// a CP437 caller's.
TEST_F(DoorE2eTest, AUtf8CallerSeesTheSameScreenInUnicode) {
  DoorSys("ANN LEE");
  auto mainScreen = [&](const std::vector<std::string>& args, std::string& bytes) {
    DoorProcess door(home, args);
    EXPECT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
    bytes = door.Output();
    QuitFromList(door);
    EXPECT_EQ(door.Wait(), 0);
  };
  std::string cp437, utf8;
  mainScreen({}, cp437);  // the first visit creates the list
  mainScreen({}, cp437);
  mainScreen({"/U"}, utf8);
  testsupport::CallerScreen plain, unicode;
  plain.Feed(cp437);
  unicode.FeedUtf8(utf8);
  EXPECT_EQ(unicode.Row(2), std::string(80, '\xC4'));
  for (int y = 1; y <= 23; ++y) EXPECT_EQ(unicode.Row(y), plain.Row(y)) << "row " << y;
  // Every byte above 127 went out as a whole character: decoded and sent
  // again, the bytes come back the same.
  EXPECT_EQ(platform::Cp437ToUtf8(platform::Utf8ToCp437(utf8)), utf8);
  EXPECT_NE(utf8.find("\u2500"), std::string::npos);
}

}  // namespace
