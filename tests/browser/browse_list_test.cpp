// The command loop of the main list screen: paging, wrap-around, the
// lightbar, jumping by number, help, the exit question, the sysop's delete
// and log viewer, auto-add mode and the DSZLOG reminder.
#include <gtest/gtest.h>

#include <ostream>

#include "door/browser/list_screen.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace browsertest;

struct PagingCase {
  const char* name;
  int count;
  std::string keys;
  int pageTop;   // the line on row 5
  int marked;    // the marked line
  bool nextDim, prevDim;
};
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

const std::string kN = "N", kP = "P";

const PagingCase kPagingCases[] = {
    {"SixteenDownWrapsToTheFirst", 16, kEnd + kDown, 1, 1, true, true},
    {"SixteenUpWrapsToTheLast", 16, kUp, 1, 16, true, true},
    {"SeventeenUpDoesNotWrap", 17, kUp, 1, 1, false, true},
    {"SeventeenDownDoesNotWrapOnPageTwo", 17, kEnd + kDown, 17, 17, true, false},
    {"DownCrossesIntoTheNextPage", 33, std::string(16, '\x18'), 17, 17, false, false},
    {"UpCrossesBackIntoThePreviousPage", 33, kN + kUp, 1, 16, false, true},
    {"EndShowsTheLastPage", 33, kEnd, 33, 33, true, false},
    {"HomeReturnsToTheFirstPage", 33, kEnd + kHome, 1, 1, false, true},
    {"HomeOnTheFirstPageMovesTheMarker", 33, kDown + kDown + kHome, 1, 1, false, true},
    {"EndOnTheLastPageMovesTheMarker", 20, kN + kEnd, 17, 20, true, false},
    {"NextPages", 33, kN + kN, 33, 33, true, false},
    {"NextOnTheLastPageMarksTheLastLine", 33, kN + kN + kN, 33, 33, true, false},
    {"NextWhenThePageEndsTheList", 32, kN + kN, 17, 32, true, false},
    {"PrevPages", 33, kN + kN + kP, 17, 17, false, false},
    {"PrevOnTheFirstPageMarksTheFirstLine", 33, kDown + kDown + kP, 1, 1, false, true},
    // The caller's PgDn and PgUp are Next and Prev, as xterm-class and
    // ANSI-BBS terminals send them.
    {"PgDnPagesAsNext", 33, "\x1b[6~\x1b[6~", 33, 33, true, false},
    {"PgUpPagesAsPrev", 33, "\x1b[6~\x1b[6~\x1b[5~", 17, 17, false, false},
    {"AnsiBbsPageKeys", 33, "\x1b[U\x1b[U\x1b[V", 17, 17, false, false},
    {"PgUpOnTheFirstPageMarksTheFirstLine", 33, kDown + kDown + "\x1b[5~", 1, 1, false, true},
    {"LowerCaseKeysToo", 33, "nn", 33, 33, true, false},
    {"NextItemOnTheBar", 33, kRight + kRight + kRight + kEnter, 17, 17, false, false},
};

class PagingTest : public BrowserTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, MovesThroughTheList) {
  const PagingCase& c = GetParam();
  MakeList(c.count);
  EXPECT_EQ(Browse(c.keys), 0);
  EXPECT_EQ(std::stoi(Screen().Row(5).substr(1, 3)), c.pageTop);
  EXPECT_EQ(MarkedLine(), c.marked);
  EXPECT_EQ(ItemDimmed(4), c.nextDim);
  EXPECT_EQ(ItemDimmed(5), c.prevDim);
  int shownMarks = 0;
  for (int row = 5; row <= 20; ++row) shownMarks += Cell(2, row).back == kHighlightBack ? 1 : 0;
  EXPECT_EQ(shownMarks, 1) << "one marker on the page";
}

INSTANTIATE_TEST_SUITE_P(Keys, PagingTest, ::testing::ValuesIn(kPagingCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BrowseTest : public BrowserTest {
 protected:
  int HighlightedItem() {
    int found = 0;
    for (int item = 1; item <= 7; ++item) {
      if (ItemMarked(item)) {
        EXPECT_EQ(found, 0) << "two items highlighted";
        found = item;
      }
    }
    return found;
  }
};

TEST_F(BrowseTest, TheLastPageOfSeventeenShowsOneLine) {
  MakeList(17);
  Browse(kN);
  EXPECT_EQ(RowText(5).substr(0, 4), " 017");
  EXPECT_EQ(RowText(6), "");
  EXPECT_EQ(RowText(20), "");
}

TEST_F(BrowseTest, NextItemHandsTheHighlightToViewOnItsPage) {
  MakeList(40);
  Browse(kRight + kRight + kRight + kEnter);
  EXPECT_EQ(HighlightedItem(), 1);
}

TEST_F(BrowseTest, PrevLeavesTheHighlightWhenALineUpPagesBack) {
  MakeList(40);
  Browse(kN + kN + kRight + kRight + kRight + kUp);
  EXPECT_EQ(MarkedLine(), 32);
  EXPECT_EQ(HighlightedItem(), 1);
}

TEST_F(BrowseTest, PrevStaysHighlightedWhileItCanBeChosen) {
  MakeList(40);
  Browse(kN + kRight + kRight + kRight + kRight + kEnd);
  EXPECT_EQ(MarkedLine(), 40);
  EXPECT_EQ(HighlightedItem(), 5);
  EXPECT_TRUE(ItemDimmed(4));
}

TEST_F(BrowseTest, AMoveToTheFirstPageTakesTheHighlightOffPrev) {
  MakeList(40);
  Browse(kN + kLeft + kLeft + kLeft + kHome);
  EXPECT_EQ(HighlightedItem(), 1);
  EXPECT_TRUE(ItemDimmed(5));
}

struct BarCase {
  const char* name;
  int count;
  int level;
  std::string keys;
  int item;
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

const BarCase kBarCases[] = {
    {"RightPassesOverDimmedAdd", 40, 5, kRight + kRight, 4},
    {"RightPassesOverAddNextAndPrev", 10, 5, kRight + kRight, 6},
    {"LeftPassesOverPrevNextAndAdd", 10, 5, kLeft + kLeft + kLeft, 2},
    {"LeftWrapsToQuit", 10, 50, kLeft, 7},
    {"RightWrapsToView", 10, 50, kLeft + kRight, 1},
    {"AnAllowedCallerStopsAtAdd", 10, 50, kRight + kRight, 3},
    {"PrevSkippedOnTheFirstPage", 40, 50, kRight + kRight + kRight + kRight, 6},
    {"NextSkippedOnTheLastPage", 20, 50, kN + kLeft + kLeft + kLeft + kLeft, 3},
    {"TheAddKeyDoesNothingBelowAddLevel", 10, 5, "A", 1},
    {"QuitKeySelectsQuit", 10, 50, "Q" + std::string("N"), 7},
    {"SearchKeySelectsSearch", 10, 50, "s" + kEscape, 6},
    {"ViewAndDownloadKeys", 10, 50, "V D", 2},
};

class LightbarTest : public BrowseTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LightbarTest, HighlightsTheRightItem) {
  const BarCase& c = GetParam();
  MakeList(c.count);
  session::TheSession().SecurityLevel = static_cast<std::uint16_t>(c.level);
  Browse(c.keys);
  EXPECT_EQ(HighlightedItem(), c.item);
  EXPECT_EQ(ItemDimmed(3), c.level < 10);
}

INSTANTIATE_TEST_SUITE_P(Keys, LightbarTest, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
  const char* name;
  std::string keys;
  int marked;
  bool invalid;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

const NumberCase kNumberCases[] = {
    {"ValidOnThePage", "7\r ", 7, false},
    {"TwoDigits", "12\r ", 12, false},
    {"ValidOnAnotherPageLeavesTheMarker", "18\r ", 1, false},
    {"Zero", "0\r ", 1, true},
    {"TooLarge", "25\r ", 1, true},
    {"EditedDown", "25\b\r ", 2, false},
};

class EnterNumberTest : public BrowseTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(EnterNumberTest, JumpsOrRefuses) {
  const NumberCase& c = GetParam();
  MakeList(20);
  Browse(c.keys);
  std::string seen = Visible(Sent());
  EXPECT_EQ(Occurrences(seen, "Enter BBS Number To View: "), 1);
  EXPECT_EQ(Occurrences(seen, "Invalid BBS Number.    "), c.invalid ? 1 : 0);
  EXPECT_EQ(MarkedLine(), c.marked);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]") << "the menu bar is back";
  EXPECT_EQ(HighlightedItem(), 1);
}

INSTANTIATE_TEST_SUITE_P(Numbers, EnterNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTest, ANumberTheFilterMaskedIsRefused) {
  MakeList(20);
  session::WritableConfig().FilterWords = 1;
  session::WritableConfig().FilterChar = '*';
  store::TheStore().FilterList[0] = "7";
  store::TheStore().FilterListCount = 1;
  EXPECT_EQ(Browse("17\r "), 0);
  EXPECT_EQ(Occurrences(Visible(Sent()), "Invalid BBS Number.    "), 1);
  EXPECT_EQ(MarkedLine(), 1);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
}

TEST_F(BrowseTest, EscapeLeavesTheNumberPrompt) {
  MakeList(20);
  line.Type("9");
  line.Type(kEscape, 10);
  Browse("");
  EXPECT_EQ(Occurrences(Visible(Sent()), "Invalid BBS Number."), 0);
  EXPECT_EQ(MarkedLine(), 1);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
}

TEST_F(BrowseTest, HelpShowsItsTextAndReturnsToTheSamePlace) {
  MakeList(40);
  Browse(kN + kDown + "?" + " ");
  std::string seen = Visible(Sent());
  EXPECT_EQ(Occurrences(seen, "Online Help"), 1);
  EXPECT_EQ(Occurrences(seen, "move the lightbar, press Ctrl-E, S, X, or D to navigate through the program."), 1);
  EXPECT_EQ(Occurrences(seen, "\xAF" "001" "\xAE  Shows that the BBS is a new addition since you last entered Veldrix."), 1);
  EXPECT_EQ(std::stoi(Screen().Row(5).substr(1, 3)), 17);
  EXPECT_EQ(MarkedLine(), 18);
  EXPECT_EQ(HighlightedItem(), 1);
  EXPECT_EQ(RowText(3).substr(0, 15), " No.   BBS Name");
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
}

// F1 from the caller opens the help where "?" does; the keys the door does
// not know leave the list alone (they used to ask to leave the door).
class F1Test : public BrowserTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(F1Test, OpensTheHelpAndUnknownKeysDoNothing) {
  MakeList(3);
  Browse(std::string(GetParam()) + " " + "\x1b[2~\x1b[15~\x1b[Z");
  const std::string seen = Visible(Sent());
  EXPECT_EQ(Occurrences(seen, "Online Help"), 1);
  EXPECT_EQ(Occurrences(seen, "Exit To BBS"), 0);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
}

std::string F1Name(const ::testing::TestParamInfo<const char*>& info) {
  static const char* const kNames[] = {"Xterm", "Vt220", "LinuxConsole"};
  return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Terminals, F1Test, ::testing::Values("\x1bOP", "\x1b[11~", "\x1b[[A"),
                         F1Name);

TEST_F(BrowseTest, TheHelpScreenLayout) {
  MakeList(3);
  // The caller hangs up while the help waits for its key.
  Browse("?");
  EXPECT_EQ(RowText(4), std::string(34, ' ') + "Online Help");
  EXPECT_EQ(RowText(5), std::string(33, ' ') + std::string(13, '\xC4'));
  EXPECT_EQ(RowText(8), "     The program is almost completely run via lightbars, so all you must do");
  EXPECT_EQ(RowText(13), "  option to activate it.");
  EXPECT_EQ(RowText(14), " " + std::string(78, '\xC4'));
  EXPECT_EQ(RowText(17), "      \xF8   Shows that an ANSI ad exists for this BBS.");
  EXPECT_EQ(RowText(19), " " + std::string(78, '\xC4'));
  EXPECT_EQ(RowText(22), "") << "the menu bar gave way to the help";
  EXPECT_EQ(Screen().Row(23), std::string(80, '\xC4')) << "the frame stays";
}

TEST_F(BrowseTest, QuitAndYesLeavesTheDoor) {
  MakeList(3);
  EXPECT_EQ(Browse("QY"), 0);
  EXPECT_EQ(RowText(22), " Returning To Test Board...");
  // The highlight of the Yes just chosen does not fill the cleared row, on
  // either screen.
  for (int x : {30, 60, 80}) {
    EXPECT_EQ(Cell(x, 22).back, 0) << x;
    EXPECT_EQ(platform::ConsoleCellAt(x, 22).attr >> 4, 0) << x;
  }
  EXPECT_NE(Visible(Sent()).find("Exit To BBS:  Are You Sure?"), std::string::npos);
  std::string log = LogText();
  EXPECT_NE(log.find("Test Caller exited Veldrix."), std::string::npos) << log;
  EXPECT_EQ(log.find("Lost carrier."), std::string::npos) << log;
}

TEST_F(BrowseTest, EscapeAndEnterAnswerTheExitQuestionWithItsYes) {
  MakeList(3);
  line.Type(kEscape);
  line.Type(kEnter, 100);
  EXPECT_EQ(Browse(""), 0);
  EXPECT_EQ(RowText(22), " Returning To Test Board...");
}

TEST_F(BrowseTest, QuitAndNoReturnsToTheList) {
  MakeList(3);
  Browse("QN" + kDown);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
  EXPECT_EQ(HighlightedItem(), 7);
  EXPECT_EQ(MarkedLine(), 2) << "the list still answers";
  EXPECT_NE(LogText().find("Lost carrier."), std::string::npos);
}

TEST_F(BrowseTest, ARedrawRequestDrawsTheListAndAsksAgain) {
  MakeList(3);
  Browse("Q" + kRedraw + "Y");
  std::string seen = Visible(Sent());
  EXPECT_EQ(Occurrences(seen, "Exit To BBS:  Are You Sure?"), 2);
  EXPECT_EQ(Occurrences(seen, " No.   BBS Name"), 2);
  EXPECT_EQ(RowText(22), " Returning To Test Board...");
}

TEST_F(BrowseTest, ARedrawRequestOnTheListRedrawsIt) {
  MakeList(3);
  Browse(kDown + kRedraw);
  EXPECT_EQ(Occurrences(Visible(Sent()), " No.   BBS Name"), 2);
  EXPECT_EQ(MarkedLine(), 2);
  EXPECT_EQ(HighlightedItem(), 1);
}

// --- The sysop's keys ---

class SysopKeysTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    session::TheSession().SecurityLevel = 100;
  }
};

TEST_F(SysopKeysTest, DeleteAfterYes) {
  MakeList(20);
  Browse(kDown + "R" + "Y");
  EXPECT_EQ(store::TheList().Count, 19);
  EXPECT_EQ(Entry(2).Name.str(), "Board 03");
  EXPECT_EQ(RowText(6).substr(0, 15), " 002   Board 03");
  EXPECT_EQ(MarkedLine(), 2);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
  EXPECT_NE(LogText().find("BBS \"Board 02\" deleted."), std::string::npos) << LogText();
  EXPECT_NE(Visible(Sent()).find(" Delete BBS:  Are You Sure?"), std::string::npos);
}

TEST_F(SysopKeysTest, DeletingTheLastMatchShowsTheFullListUnderAWholeTitle) {
  MakeList(5);
  store::BbsList& list = store::TheList();
  list.SearchMode = true;
  list.VisibleCount = 1;
  list.View[1] = 3;
  Browse("RY");
  EXPECT_FALSE(list.SearchMode);
  EXPECT_EQ(list.VisibleCount, 4);
  // The title covers the longer search-mode line with nothing of it left.
  EXPECT_EQ(RowText(1), " ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards");
}

TEST_F(SysopKeysTest, TheDeleteKeyAndNo) {
  MakeList(5);
  Browse(kDelete + "N");
  EXPECT_EQ(store::TheList().Count, 5);
  EXPECT_NE(Visible(Sent()).find("Delete BBS:  Are You Sure?"), std::string::npos);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
}

TEST_F(SysopKeysTest, DeletingTheLastLineOfAPageGoesBackAPage) {
  MakeList(17);
  Browse(kEnd + "RY");
  EXPECT_EQ(store::TheList().Count, 16);
  EXPECT_EQ(std::stoi(Screen().Row(5).substr(1, 3)), 1);
  EXPECT_EQ(MarkedLine(), 16);
  EXPECT_TRUE(ItemDimmed(4));
  EXPECT_TRUE(ItemDimmed(5));
}

TEST_F(SysopKeysTest, ARedrawRequestAsksAgain) {
  MakeList(5);
  Browse("R" + kRedraw + "N");
  EXPECT_EQ(Occurrences(Visible(Sent()), "Delete BBS:  Are You Sure?"), 2);
  EXPECT_EQ(store::TheList().Count, 5);
}

// A redraw request in the exit question ("Q") or the sysop's delete
// question ("R") draws the list afresh; the marker comes back on its line.
class RedrawInAQuestionTest : public SysopKeysTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RedrawInAQuestionTest, KeepsTheMarker) {
  MakeList(5);
  Browse(kDown + kDown + GetParam() + kRedraw + "N");
  EXPECT_EQ(Occurrences(Visible(Sent()), " No.   BBS Name"), 2);
  EXPECT_EQ(MarkedLine(), 3);
  EXPECT_EQ(store::TheList().Count, 5);
}

INSTANTIATE_TEST_SUITE_P(Questions, RedrawInAQuestionTest, ::testing::Values("Q", "R"));

TEST_F(SysopKeysTest, TheLogViewerShowsTheLogAndKeepsIt) {
  MakeList(3);
  WriteFile("VELDRIX.LOG", "01/06/1996 11:00 \xF9Old event.\r\n");
  // Keys typed while the log streams would stop it; these come later.
  line.Type("L");
  line.Type(" N", 1000);
  Browse("");
  std::string seen = Visible(Sent());
  EXPECT_NE(seen.find("Old event."), std::string::npos) << seen;
  EXPECT_NE(seen.find("Would You Like To Delete The Log File?  "), std::string::npos);
  std::string log = LogText();
  EXPECT_NE(log.find("Old event."), std::string::npos);
  EXPECT_NE(log.find("User viewed log file."), std::string::npos) << log;
  // The header follows a clear screen, which homes the cursor on a BBS
  // caller's ANSI terminal as on the sysop's console; the test terminal
  // does not home, so the title is checked where the sysop sees it.
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 21), " ZAV BBS Lister v0.04");
  EXPECT_EQ(RowText(3).substr(0, 15), " No.   BBS Name");
  EXPECT_EQ(HighlightedItem(), 1);
  EXPECT_EQ(MarkedLine(), 1);
}

// The log viewer asks its question where the log ended and draws the
// Yes/No selector on the cursor's row as the door reads it back: with the
// local screen off (/V) as well, the caller's row.
class LogViewerRowTest : public SysopKeysTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LogViewerRowTest, TheSelectorIsOnTheQuestionsRow) {
  session::WritableConfig().LocalScreenOff = GetParam();
  MakeList(3);
  WriteFile("VELDRIX.LOG", "01/06/1996 11:00 \xF9One.\r\n01/06/1996 11:01 \xF9Two.\r\n");
  line.Type("L");
  line.Type(" N", 1000);
  Browse("");
  const std::string sent = Sent();
  // The question follows "ESC[10D" after the log; the selector's first
  // cursor move follows the question.
  std::size_t question = sent.find("\x1b[10D", sent.find("Two."));
  ASSERT_NE(question, std::string::npos);
  std::size_t move = sent.find(";43f", question);
  ASSERT_NE(move, std::string::npos);
  move = sent.rfind("\x1b[", move);
  testsupport::CallerScreen caller;
  caller.Feed(sent.substr(0, move));
  EXPECT_NE(caller.Row(caller.CursorY()).find("Would You Like To Delete The Log File?"), std::string::npos);
  const std::string expected = "\x1b[" + std::to_string(caller.CursorY()) + ";43f";
  EXPECT_EQ(sent.substr(move, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(ScreenOnAndOff, LogViewerRowTest, ::testing::Bool());

TEST_F(SysopKeysTest, TheLogViewerDeletesTheLogOnYes) {
  MakeList(3);
  WriteFile("VELDRIX.LOG", "01/06/1996 11:00 \xF9Old event.\r\n");
  line.Type("l");
  line.Type(" Y", 1000);
  Browse("");
  std::string log = LogText();
  EXPECT_EQ(log.find("Old event."), std::string::npos) << log;
  EXPECT_NE(log.find("Test Caller deleted the log file."), std::string::npos) << log;
}

struct NoSysopCase {
  const char* name;
  int level;
  bool logDisabled;
  std::string keys;
  const char* absent;
};
void PrintTo(const NoSysopCase& c, std::ostream* os) { *os << c.name; }

const NoSysopCase kNoSysopCases[] = {
    {"LogKeyBelowSysopLevel", 99, false, "L", "Would You Like To Delete"},
    {"LogKeyWithTheLogDisabled", 100, true, "L", "Would You Like To Delete"},
    {"DeleteKeyBelowSysopLevel", 99, false, "R", "Delete BBS:"},
    {"DeleteCodeBelowSysopLevel", 99, false, kDelete, "Delete BBS:"},
};

class NoSysopTest : public BrowseTest, public ::testing::WithParamInterface<NoSysopCase> {};

TEST_P(NoSysopTest, TheKeyIsAnOrdinaryKey) {
  const NoSysopCase& c = GetParam();
  MakeList(3);
  session::TheSession().SecurityLevel = static_cast<std::uint16_t>(c.level);
  session::WritableConfig().LogDisabled = c.logDisabled ? 1 : 0;
  Browse(c.keys);
  EXPECT_EQ(Visible(Sent()).find(c.absent), std::string::npos);
  EXPECT_EQ(store::TheList().Count, 3);
  EXPECT_EQ(LogText().find("viewed log file"), std::string::npos);
  EXPECT_EQ(MarkedLine(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, NoSysopTest, ::testing::ValuesIn(kNoSysopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Modes of the loop ---

TEST_F(BrowseTest, StopLeavesTheSearchView) {
  MakeList(20);
  store::BbsList& list = store::TheList();
  list.SearchMode = true;
  list.VisibleCount = 2;
  list.View[1] = 4;
  list.View[2] = 9;
  Browse("S");
  EXPECT_FALSE(list.SearchMode);
  EXPECT_EQ(list.VisibleCount, 20);
  EXPECT_EQ(RowText(1), " ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards");
  EXPECT_EQ(RowText(5).substr(0, 15), " 001   Board 01");
  EXPECT_EQ(RowText(20).substr(0, 15), " 016   Board 16");
  EXPECT_EQ(RowText(22).substr(72, 6), "\xFAQuit\xFA");
  EXPECT_EQ(HighlightedItem(), 1);
  EXPECT_FALSE(ItemDimmed(4)) << "the full list has a second page";
}

TEST_F(BrowseTest, AddOnAFullListSaysSo) {
  MakeList(500);
  Browse("A ");
  EXPECT_NE(Visible(Sent()).find("The Maximum Number Of BBSs Have Been Exceeded!    "),
            std::string::npos);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
  EXPECT_EQ(HighlightedItem(), 1);
}

TEST_F(BrowseTest, AutoAddOnAFullListEndsForced) {
  MakeList(500);
  session::WritableConfig().AutoAdd = true;
  EXPECT_EQ(Browse(" "), 0);
  EXPECT_EQ(RowText(1), "Sorry, But The Maximum Number Of BBSs Have Been Exceeded!");
  EXPECT_EQ(Visible(Sent()).find("Returning To"), std::string::npos);
  EXPECT_NE(LogText().find("exited Veldrix."), std::string::npos);
}

TEST_F(BrowseTest, AutoAddEndsNormally) {
  MakeList(3);
  session::WritableConfig().AutoAdd = true;
  line.Type(kEscape);  // the editor's first field, then "Abort?"
  line.Type("Y", 100);
  EXPECT_EQ(Browse(""), 0);
  EXPECT_EQ(RowText(22), " Returning To Test Board...");
  EXPECT_EQ(Visible(Sent()).find("No.   BBS Name"), std::string::npos) << "no list in auto-add";
}

struct DszCase {
  const char* name;
  bool local;
  const char* dszlog;
  bool reminded;
};
void PrintTo(const DszCase& c, std::ostream* os) { *os << c.name; }

const DszCase kDszCases[] = {
    {"RemoteWithoutDszlog", false, "", true},
    {"RemoteWithDszlog", false, "/tmp/dsz.log", false},
    {"LocalWithoutDszlog", true, "", false},
};

class DszlogTest : public BrowseTest, public ::testing::WithParamInterface<DszCase> {};

TEST_P(DszlogTest, TheReminder) {
  const DszCase& c = GetParam();
  MakeList(3);
  testsupport::ScopedEnv env;
  env.Set("DSZLOG", c.dszlog);
  if (c.local) LocalCaller();
  Browse(c.local ? "QY" : "");
  EXPECT_EQ(LogText().find("Don't forget to set the DSZLOG environment variable!") != std::string::npos,
            c.reminded)
      << LogText();
}

INSTANTIATE_TEST_SUITE_P(Sessions, DszlogTest, ::testing::ValuesIn(kDszCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
