// The sysop's chat, seen on the caller's screen, on the sysop's console and
// in CHAT.LOG: keys typed on both sides, wrap, scroll, wipe, redraw, ESC.
#include "door/term/chat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/sysop_keys.h"
#include "door/term/ticker.h"
#include "platform/console.h"
#include "platform/local_keyboard.h"
#include "tests/support/door_state.h"

namespace {

using testsupport::CallerScreen;
using testsupport::TermTest;
using namespace term;

const std::string kAltC("\0.", 2);

class ChatTest : public TermTest {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    InstallSysopConsole();
    TheOutput().LocalAnsi = true;
    session::WritableConfig().SysopName = "The Sysop";
    TheInput().TickerMode = kTickerMainList;
  }
  // Alt-C at the local keyboard, then the sysop's keys; the caller's keys
  // arrive afterwards. Returns what the interrupted key wait delivered.
  unsigned char Chat(const std::string& sysopKeys, const std::string& callerKeys) {
    platform::LocalKeyboardPush(kAltC + sysopKeys);
    if (!callerKeys.empty()) line.Type(callerKeys, 200);
    return GetKey();
  }
  std::string ChatLog() const {
    std::ifstream in(home + "CHAT.LOG", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string ConsoleRow(int y) {
    std::string row = platform::ConsoleRowText(y);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }
};

TEST_F(ChatTest, BothSidesTypeInTheirWindowsAndEitherEndsItWithEscape) {
  // The caller ends the chat; the key wait that Alt-C interrupted gets 3.
  EXPECT_EQ(Chat("Hi there", "Hello sysop\r\x1b"), kKeyRedraw);
  CallerScreen& screen = Screen();
  EXPECT_EQ(screen.RowText(1), " ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards");
  EXPECT_EQ(screen.RowText(3), "Hi there");
  EXPECT_EQ(screen.RowText(12), "\xC4\xC4\xC4[ The Sysop ]" + std::string(64, '\xC4'));
  EXPECT_EQ(screen.RowText(13), std::string(62, '\xC4') + "[ Test Caller ]\xC4\xC4\xC4");
  EXPECT_EQ(screen.RowText(14), "Hello sysop");
  EXPECT_EQ(screen.At(1, 3).fore, 14);   // the sysop types in yellow
  EXPECT_EQ(screen.At(1, 14).fore, 10);  // the caller in light green
  // The sysop's console shows the same windows.
  EXPECT_EQ(ConsoleRow(3), "Hi there");
  EXPECT_EQ(ConsoleRow(14), "Hello sysop");
  EXPECT_FALSE(TheTicker().ChatActive);
  EXPECT_EQ(TheInput().TickerMode, kTickerMainList);

  // The sysop can end it as well.
  EXPECT_EQ(Chat("bye\x1b", ""), kKeyRedraw);
}

// Row 12 of the frame is full; row 13 starts with a cursor move, so a
// caller on a terminal wider than 80 columns sees the same frame.
TEST_F(ChatTest, TheFrameLooksTheSameOnA132ColumnTerminal) {
  Chat("Hi", "Hello\r\x1b");
  CallerScreen wide(24, 132);
  wide.Feed(Sent());
  for (int y = 1; y <= 24; ++y) EXPECT_EQ(wide.RowText(y), Screen().RowText(y)) << "row " << y;
  EXPECT_EQ(wide.RowText(13), std::string(62, '\xC4') + "[ Test Caller ]\xC4\xC4\xC4");
}

TEST_F(ChatTest, TheLogHoldsEveryFinishedLineAndTheUnfinishedOnesAtTheEnd) {
  Chat("First line\rhalf", "Caller line\rcaller half\x1b");
  EXPECT_EQ(ChatLog(),
            "*** Chat log opened with Test Caller at 12:00 on 01/06/1996.\r\n"
            "\r\n"
            "S> First line\r\n"
            "U> Caller line\r\n"
            "S> half\r\n"
            "U> caller half\r\n"
            "\r\n"
            "Chat session ended at 12:00 on 01/06/1996.\r\n"
            "\r\n"
            "\r\n");
  std::string log = LogText();
  EXPECT_NE(log.find("SysOp broke in for chat (see CHAT.LOG for the juicy details)."), std::string::npos);
  EXPECT_NE(log.find("SysOp exited chat mode."), std::string::npos);
}

TEST_F(ChatTest, WithTheLogDisabledNothingIsWritten) {
  session::WritableConfig().LogDisabled = 1;
  Chat("quiet\r\x1b", "");
  EXPECT_FALSE(std::filesystem::exists(home + "CHAT.LOG"));
  EXPECT_EQ(LogText(), "");
}

TEST_F(ChatTest, AWordTypedIntoColumnSeventyNineMovesToTheNextRow) {
  struct Case {
    std::string typed;
    std::string row3, row4, logged;
  } cases[] = {
      // One word of 79 characters: only the 79th moves.
      {std::string(79, 'a'), std::string(78, 'a'), "a", "S> " + std::string(78, 'a')},
      // The 79th is the first letter of a word after a space.
      {std::string(77, 'x') + " word", std::string(77, 'x'), "word", "S> " + std::string(77, 'x') + " "},
      // The 79th falls inside a word: the part typed so far moves.
      {std::string(70, 'y') + " wrapping", std::string(70, 'y'), "wrapping",
       "S> " + std::string(70, 'y') + " "},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(home + "CHAT.LOG");
    Chat(c.typed + "\x1b", "");
    EXPECT_EQ(Screen().RowText(3), c.row3);
    EXPECT_EQ(Screen().RowText(4), c.row4);
    EXPECT_EQ(ConsoleRow(4), c.row4);
    EXPECT_NE(ChatLog().find(c.logged + "\r\n"), std::string::npos) << c.typed;
  }
}

TEST_F(ChatTest, EnterOnTheLastRowKeepsTheLastFourLinesAndGoesOnBelowThem) {
  Chat("L1\rL2\rL3\rL4\rL5\rL6\rL7\rL8\rL9\rnext\x1b", "");
  CallerScreen& screen = Screen();
  EXPECT_EQ(screen.RowText(3), "L6");
  EXPECT_EQ(screen.RowText(6), "L9");
  EXPECT_EQ(screen.RowText(7), "next");
  for (int row = 8; row <= 11; ++row) EXPECT_EQ(screen.RowText(row), "") << row;
  EXPECT_EQ(ConsoleRow(3), "L6");
  EXPECT_EQ(ConsoleRow(7), "next");
  EXPECT_NE(ChatLog().find("S> L9\r\nS> next\r\n"), std::string::npos);
}

TEST_F(ChatTest, BackspaceErasesButNotBeforeTheWindowsFirstColumn) {
  Chat("\b\babcd\b\bX\rY\b\bZ", "oops\x7f\x7fk\x1b");
  CallerScreen& screen = Screen();
  EXPECT_EQ(screen.RowText(3), "abXZ");  // back up to the row above, nothing deleted there
  EXPECT_EQ(screen.RowText(14), "ook");  // a caller's DEL erases too
}

TEST_F(ChatTest, CtrlWWipesOnlyTheWindowOfTheSideThatPressedIt) {
  Chat("mine\rmore", "theirs\x17" "after\x1b");
  CallerScreen& screen = Screen();
  EXPECT_EQ(screen.RowText(3), "mine");
  EXPECT_EQ(screen.RowText(4), "more");
  EXPECT_EQ(screen.RowText(14), "after");
  EXPECT_NE(ChatLog().find("S> more\r\nU> theirs\r\n"), std::string::npos) << ChatLog();
}

TEST_F(ChatTest, CtrlRRedrawsBothWindowsAndTheCursorGoesBackToTheLastSide) {
  Chat("sysop text", "caller text\x12!\x1b");
  // A terminal that shows only what came after the redraw's clear.
  std::string sent = Sent();
  CallerScreen fresh;
  fresh.Feed(sent.substr(sent.rfind("\x1b[2J")));
  EXPECT_EQ(fresh.RowText(1), " ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards");
  EXPECT_EQ(fresh.RowText(3), "sysop text");
  EXPECT_EQ(fresh.RowText(12).substr(0, 16), "\xC4\xC4\xC4[ The Sysop ]");
  EXPECT_EQ(fresh.RowText(13).substr(62), "[ Test Caller ]\xC4\xC4\xC4");
  EXPECT_EQ(fresh.RowText(14), "caller text!");
  EXPECT_EQ(fresh.RowText(23), std::string(80, '\xC4'));
}

TEST_F(ChatTest, AltCDuringAChatDoesNothing) {
  EXPECT_EQ(Chat(kAltC + "a" + kAltC + "b\x1b", ""), kKeyRedraw);
  EXPECT_EQ(Screen().RowText(3), "ab");
  std::string log = LogText();
  EXPECT_EQ(log.find("SysOp broke in"), log.rfind("SysOp broke in"));
}

}  // namespace
