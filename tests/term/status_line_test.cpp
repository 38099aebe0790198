// The sysop's status line on row 25 of the local console and the sysop's
// function keys, read from what the sysop and the caller see.
#include "door/term/status_line.h"

#include <gtest/gtest.h>

#include <cctype>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/saved_screen.h"
#include "door/term/sysop_keys.h"
#include "platform/console.h"
#include "platform/console_viewer.h"
#include "platform/local_keyboard.h"
#include "tests/support/door_state.h"
#include "tests/support/test_viewer.h"

namespace {

using testsupport::ExitCodeOf;
using testsupport::TermTest;
using namespace term;

std::string Row25() {
  std::string row = platform::ConsoleRowText(25);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

const std::string kBar = "\xB3";

std::string FullLine(const std::string& name, const std::string& speed, const std::string& clock) {
  std::string left = " " + name;
  if (left.size() < 30) left.resize(30, ' ');
  std::string line = left + kBar + "   ZAV BBS Lister v0.04   " + kBar + speed + kBar + "F1\xF9Help" +
                     kBar + clock;
  return line.substr(0, 80);
}

class StatusLineTest : public TermTest {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    InstallSysopConsole();
  }
  // The sysop presses keys (DOS key bytes) and the door reads one key.
  unsigned char SysopKeys(const std::string& keys) {
    platform::LocalKeyboardPush(keys + "k");
    return GetKey();
  }
};

TEST_F(StatusLineTest, TheFullLineShowsTheCallerTheSpeedAndTheTimeLeft) {
  struct Case {
    const char* name;
    std::int32_t baud;
    std::string speed;
  } cases[] = {
      {"Test Caller", 19200, "19200"},
      {"Test Caller", 2400, " 2400"},
      {"Test Caller", 115200, "11520"},  // the first five digits of six
      {"Sysop", 0, "Local"},
  };
  for (const Case& c : cases) {
    session::TheSession().UserName = c.name;
    session::TheSession().Baud = c.baud;
    TheStatusLine().StatusRedraw = true;
    DrawStatusLine();
    EXPECT_EQ(Row25(), FullLine(c.name, c.speed, "  60:00")) << c.baud;
  }
  struct Colour {
    int column;
    unsigned char attr;
  } colours[] = {{1, 0x1F}, {2, 0x1F}, {31, 0x19}, {33, 0x1E}, {58, 0x19}, {59, 0x1D},
                 {64, 0x19}, {65, 0x1A}, {67, 0x12}, {68, 0x1A}, {72, 0x19}, {75, 0x1B},
                 {77, 0x13}, {78, 0x1B}, {80, 0x10}};
  for (const Colour& c : colours) EXPECT_EQ(platform::ConsoleCellAt(c.column, 25).attr, c.attr) << c.column;
  EXPECT_EQ(platform::ConsoleCellAt(80, 25).ch, ' ');

  // A name longer than 29 characters pushes the rest to the right; the
  // clock keeps its place at the end.
  const std::string longName = "Bartholomew Fitzgerald-Worthington";
  session::TheSession().UserName = longName;
  session::TheSession().Baud = 2400;
  TheStatusLine().StatusRedraw = true;
  DrawStatusLine();
  EXPECT_EQ(Row25(), FullLine(longName, " 2400", "").substr(0, 73) + " 60:00");
}

TEST_F(StatusLineTest, TheClockCountsDownTheTimeLeft) {
  struct Case {
    int minutesLeft;
    int elapsedSeconds;
    std::string clock;  // columns 73-79
  } cases[] = {
      {45, 10 * 60 + 20, "  34:40"},
      {45, 10 * 60, "  35:00"},
      {45, 44 * 60 + 59, "   0:01"},
      {101, 60, " 100:00"},
      {101, 61, "  99:59"},  // the column of the lost digit is blanked
      {999, 0, " 999:00"},
  };
  for (const Case& c : cases) {
    session::TheSession().MinutesLeft = static_cast<std::int16_t>(c.minutesLeft);
    StartInputClock();
    clock.Advance(c.elapsedSeconds * 1000);
    DrawStatusLine();
    EXPECT_EQ(platform::ConsoleRowText(25).substr(72, 7), c.clock) << c.minutesLeft << " " << c.elapsedSeconds;
  }
}

TEST_F(StatusLineTest, DrawingRowTwentyFiveLeavesTheDoorsCursorAndColours) {
  platform::ConsoleGotoXY(7, 9);
  SetColour(14, 1);
  DrawStatusLine();
  EXPECT_EQ(platform::ConsoleWhereX(), 7);
  EXPECT_EQ(platform::ConsoleWhereY(), 9);
  EXPECT_EQ(platform::ConsoleAttr(), 0x1E);
  EXPECT_EQ(TheOutput().LocalFore, 14);
  EXPECT_EQ(TheOutput().LocalBack, 1);
  EXPECT_EQ(platform::TheConsole().winBottom, 24);
  EXPECT_EQ(Sent(), "\x1b[1;33;44m");  // the caller saw only the colour change
}

TEST_F(StatusLineTest, FOneShowsTheKeyHelpAndAgainBringsTheStatusLineBack) {
  const std::string help = "  F1 Toggle " + kBar + " Alt\xF9" "C Chat " + kBar + " Alt\xF9" "T Twit " +
                           kBar + " Alt\xF9J Shell " + kBar + " PgUp/PgDn \xF1" "5 Min ";
  DrawStatusLine();  // as the door's first key wait does
  EXPECT_EQ(SysopKeys(std::string("\0;", 2)), 'k');
  EXPECT_EQ(Row25().substr(0, 71), help);
  EXPECT_EQ(platform::ConsoleRowText(25).substr(72, 7), "  60:00");  // the clock keeps running
  EXPECT_EQ(SysopKeys(std::string("\0;", 2)), 'k');
  EXPECT_EQ(Row25(), FullLine("Test Caller", "19200", "  60:00"));
  EXPECT_EQ(Sent(), "");
}

TEST_F(StatusLineTest, FOneWithoutTheStatusLineOnlyChangesTheFlags) {
  session::WritableConfig().StatusLine = 0;
  ToggleHelpLine();
  EXPECT_EQ(Row25(), "");
  EXPECT_TRUE(TheStatusLine().HelpLineShown);
  ToggleHelpLine();
  EXPECT_FALSE(TheStatusLine().HelpLineShown);
  EXPECT_TRUE(TheStatusLine().StatusRedraw);
}

TEST_F(StatusLineTest, PageUpAndDownChangeTheTimeLeftByFiveMinutes) {
  struct Case {
    std::string keys;
    std::string clock;
  } cases[] = {
      {std::string("\0I", 2), "  65:00"},
      {std::string("\0I\0I", 4), "  70:00"},
      {std::string("\0Q", 2), "  55:00"},
      {std::string("\0I\0Q\0Q", 6), "  55:00"},
  };
  for (const Case& c : cases) {
    StartInputClock();
    EXPECT_EQ(SysopKeys(c.keys), 'k');
    DrawStatusLine();
    EXPECT_EQ(platform::ConsoleRowText(25).substr(72, 7), c.clock) << c.keys.size();
  }
}

TEST_F(StatusLineTest, PageDownPastTheLimitEndsTheSessionAtTheNextRedraw) {
  session::TheSession().MinutesLeft = 12;
  StartInputClock();
  platform::LocalKeyboardPush(std::string("\0Q\0Q", 4));
  EXPECT_EQ(SysopKeys(""), 'k');  // two minutes are still left
  platform::LocalKeyboardPush(std::string("\0Q", 2));
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_EQ(Screen().RowText(24), " ***  Time limit exceeded!  ***");
  EXPECT_NE(LogText().find("Time limit exceeded."), std::string::npos);
}

TEST_F(StatusLineTest, AltTEjectsTheCallerWithANotice) {
  session::WritableConfig().BbsName = "Harbour Lights";
  platform::ConsoleGotoXY(1, 5);
  platform::ConsoleWriteText("the list");
  platform::LocalKeyboardPush(std::string("\0\x14", 2));
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_EQ(Screen().RowText(24), " Returning You To Harbour Lights...");
  EXPECT_NE(LogText().find("User ejected from Veldrix by SysOp."), std::string::npos);
  EXPECT_EQ(platform::ConsoleRowText(5).substr(0, 8), std::string(8, ' '));  // console cleared
}

TEST_F(StatusLineTest, SwallowedKeysAndTheMemoryReportNeverReachTheCaller) {
  platform::ConsoleGotoXY(4, 6);
  EXPECT_EQ(SysopKeys(std::string("\0?\0@\0C\0\x83", 8)), 'k');  // F5, F6, F9, Alt-=
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 20), "Free space in heap: ");
  EXPECT_GT(std::stoll(platform::ConsoleRowText(1).substr(20)), 0);
  EXPECT_EQ(platform::ConsoleCellAt(1, 1).attr, 0x0F);
  EXPECT_EQ(platform::ConsoleWhereX(), 4);
  EXPECT_EQ(platform::ConsoleWhereY(), 6);
  EXPECT_EQ(Sent(), "");
}

// No viewer can host a shell (a remote session nobody watches): the
// sysop's console says so and the session goes on where it was.
TEST_F(StatusLineTest, AltJWithoutATerminalForTheShellSaysSoAndCarriesOn) {
  testsupport::TestViewer viewer;  // it shows the console but hosts no shell
  platform::AttachViewer(&viewer);
  GotoXY(10, 5);
  SetColour(11, 0);
  ClearSent();
  EXPECT_EQ(SysopKeys(std::string("\0$", 2) + "a"), 'k');  // "a" answers the message
  // The caller read the notice (the ticker has since taken row 24 back).
  std::string text;
  std::string sent = Sent();
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == '\x1b') {
      while (i < sent.size() && !std::isalpha(static_cast<unsigned char>(sent[i]))) ++i;
      continue;
    }
    text += sent[i];
  }
  EXPECT_NE(text.find("SysOp Has Shelled To DOS...  Please Wait..."), std::string::npos) << text;
  // The sysop saw why, blinking white, while the door waited for a key.
  EXPECT_NE(viewer.shown.find(" Error shelling out!" + std::string(61, ' ')), std::string::npos);
  std::string log = LogText();
  EXPECT_LT(log.find("SysOp shelled to DOS."), log.find("SysOp returned from DOS shell."));
  EXPECT_EQ(Screen().CursorX(), 10);
  EXPECT_EQ(Screen().CursorY(), 5);
}

// The sysop answers the message with a function key: it is taken whole,
// so its scan code never reaches the screen as a key of its own.
TEST_F(StatusLineTest, AnExtendedKeyAnswersTheShellMessageWhole) {
  testsupport::TestViewer viewer;
  platform::AttachViewer(&viewer);
  EXPECT_EQ(SysopKeys(std::string("\0$\0;", 4)), 'k');
  EXPECT_FALSE(TheStatusLine().HelpLineShown);
}

// A caller who hangs up while the door waits for the sysop to read the
// message still leaves through the forced exit.
TEST_F(StatusLineTest, AHangUpWhileTheShellMessageWaitsEndsTheSession) {
  // The caller hangs up once the sysop's viewer shows the message.
  struct HangUpViewer : testsupport::TestViewer {
    testsupport::FakeLine* line = nullptr;
    void Refresh() override {
      testsupport::TestViewer::Refresh();
      if (shown.find(" Error shelling out!") != std::string::npos) line->DropCarrier();
    }
  } viewer;
  viewer.line = &line;
  platform::AttachViewer(&viewer);
  platform::LocalKeyboardPush(std::string("\0$", 2));
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  std::string log = LogText();
  EXPECT_NE(log.find("SysOp shelled to DOS."), std::string::npos);
  EXPECT_NE(log.find("Lost carrier."), std::string::npos);
  EXPECT_EQ(log.find("SysOp returned from DOS shell."), std::string::npos);
}

TEST_F(StatusLineTest, AnyOtherExtendedKeyIsNotTheSysops) {
  unsigned char key = 9;
  EXPECT_FALSE(SysopKey(72, key));  // Up
  EXPECT_EQ(key, 9);
}

TEST_F(StatusLineTest, SavedScreensComeBackBySlot) {
  RestoreScreen(1);  // nothing saved yet: nothing happens
  EXPECT_EQ(platform::ConsoleRowText(1), std::string(80, ' '));
  platform::ConsoleGotoXY(3, 4);
  platform::ConsoleWriteText("first");
  SaveScreen(1);
  platform::ConsoleClrScr();
  platform::ConsoleWriteText("second");
  SaveScreen(1);  // replaces slot 1
  SaveScreen(2);
  platform::ConsoleClrScr();
  RestoreScreen(1);
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 6), "second");
  EXPECT_EQ(platform::ConsoleWhereX(), 7);
  EXPECT_EQ(TheSavedScreens().Screens.size(), 2u);
}

}  // namespace
