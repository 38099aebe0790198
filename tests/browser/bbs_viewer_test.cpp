// The BBS viewer as callers meet it: the entry in full, the command bar
// for the owner, a stranger and a sysop, and the edit, delete and verify
// commands with what they leave on disk and in the log.
#include <gtest/gtest.h>

#include <ostream>

#include "door/browser/bbs_viewer.h"
#include "door/browser/export_hooks.h"
#include "door/browser/list_screen.h"
#include "door/records/day_number.h"
#include "door/store/list_view.h"
#include "door/term/output.h"
#include "tests/browser/entry_fixture.h"
#include "tests/support/caller_screen.h"
#include "tests/support/console_rows.h"

namespace {

using namespace browsertest;

const std::string kDots2 = "\xFA\xFA";

// A value's box as the caller reads it.
std::string Box(const std::string& value, int valueCol, int closeCol) {
  return "[\xFA" + value + std::string(static_cast<std::size_t>(closeCol - valueCol) - value.size(), '\xFA') + "]";
}

std::string Row(const std::string& left, const std::string& leftValue, const std::string& right,
                const std::string& rightValue) {
  return " " + left + Box(leftValue, 21, 47) + right + Box(rightValue, 66, 79);
}

std::string Bar(const std::string& adItem) {
  std::string bar = "  ";
  for (const std::string& item : {std::string("Return"), adItem, std::string("Edit"),
                                 std::string("Delete"), std::string("Verify")})
    bar += "  [" + kDots2 + item + kDots2 + "]";
  return bar;
}

class ViewerTest : public EntryTest {
 protected:
  // The viewer of position 1, left open when the keys run out.
  void View(const std::vector<std::string>& steps, int position = 1) {
    Keys(steps);
    Run("", [&] { browser::ViewEntry(position); });
  }
  // The highlighted bar item (1..5), 0 for none.
  int Highlighted() {
    const int columns[] = {6, 20, 40, 52, 66};
    int found = 0;
    for (int k = 0; k < 5; ++k)
      if (Cell(columns[k], 22).back == kHighlightBack) found = found == 0 ? k + 1 : -1;
    return found;
  }
  bool Dimmed(int item) {
    const int columns[] = {0, 8, 22, 42, 54, 68};
    return Cell(columns[item], 22).fore == kDim;
  }
};

TEST_F(ViewerTest, TheEntryInFull) {
  MakeBoards({Harbour()});
  View({});
  const std::string verified = store::DayText(today - 30);
  EXPECT_EQ(RowText(4), Row("BBS Name      :  ", "Harbour Lights", "   Software  :  ", "Mystic"));
  EXPECT_EQ(RowText(5), Row("SysOp's Name  :  ", "Bob Marsh", "   Min. Baud :  ", "9600"));
  EXPECT_EQ(RowText(6), Row("Phone Number  :  ", "555-0101", "   Max. Baud :  ", "28.8"));
  EXPECT_EQ(RowText(7), Row("Location      :  ", "Halifax", "   Hours     :  ", "24 Hours"));
  EXPECT_EQ(RowText(8), Row("Last Verified :  ", verified, "   Pay BBS   :  ", "No!"));
  EXPECT_EQ(RowText(9), "");
  EXPECT_EQ(RowText(10), " Message Nets  :  " + Box("FidoNet", 21, 79));
  EXPECT_EQ(RowText(11), "");
  EXPECT_EQ(RowText(12), " Comment:");
  EXPECT_EQ(RowText(14), " " + Box("Two nodes.", 4, 79));
  EXPECT_EQ(RowText(15), " " + Box("Files galore.", 4, 79));
  EXPECT_EQ(RowText(18), " " + Box("", 4, 79));
  EXPECT_EQ(RowText(21), std::string(80, '\xC4'));
  EXPECT_EQ(RowText(22), Bar("Upld ANSI Ad"));
  EXPECT_EQ(Cell(19, 4).fore, session::TheConfig().ColourFieldBracket);
  EXPECT_EQ(Cell(35, 4).fore, kDim);
  EXPECT_EQ(Cell(21, 4).fore, kUpper);
  EXPECT_EQ(Highlighted(), 1);
  // The sysop's screen shows the same rows.
  EXPECT_EQ(testsupport::ConsoleRows()[3], RowText(4));
  EXPECT_EQ(testsupport::ConsoleRows()[9], RowText(10));
}

// The rows of the entry end in column 79 and the next row starts with a
// line feed, not with the wrap at column 80 that a wider terminal never
// makes: on 132 columns the viewer looks as it does on 80, and it costs
// one byte a row.
TEST_F(ViewerTest, TheEntryLooksTheSameOnA132ColumnTerminal) {
  for (const bool extra : {false, true}) {
    SCOPED_TRACE(extra ? "with an extra field" : "without");
    session::WritableConfig().ExtraFieldLabel = extra ? "Nodes" : "";
    MakeBoards({Harbour()});
    ClearSent();
    Screen().Reset();
    line.carrier = true;
    View({});
    testsupport::CallerScreen wide(24, 132);
    wide.Feed(Sent());
    for (int y = 1; y <= 24; ++y) EXPECT_EQ(wide.RowText(y), RowText(y)) << "row " << y;
    EXPECT_EQ(RowText(5).substr(0, 16), " SysOp's Name  :");
  }
}

TEST_F(ViewerTest, AnExtraFieldRearrangesTheRightColumn) {
  session::WritableConfig().ExtraFieldLabel = "Nodes";
  Board b = Harbour();
  b.networks = "";
  MakeBoards({b});
  store::TheList().Entries[1]->Extra = "Four";
  View({});
  EXPECT_EQ(RowText(5), Row("SysOp's Name  :  ", "Bob Marsh", "   Baud Rate :  ", "9600 - 28.8"));
  EXPECT_EQ(RowText(6), Row("Phone Number  :  ", "555-0101", "   Hours     :  ", "24 Hours"));
  EXPECT_EQ(RowText(7), Row("Location      :  ", "Halifax", "   Pay BBS   :  ", "No!"));
  EXPECT_EQ(RowText(8), Row("Last Verified :  ", store::DayText(today - 30),
                            "   Nodes     :  ", "Four"));
  EXPECT_EQ(RowText(10), " Message Nets  :  " + Box("None", 21, 79));
}

struct WhoCase {
  const char* name;
  const char* addedBy;
  int level;
  std::uint32_t adId;
  std::vector<std::string> keys;
  bool bar;         // the command bar is drawn
  bool dimmed;      // Edit, Delete and Verify dimmed
  int highlighted;  // after the keys
};
void PrintTo(const WhoCase& c, std::ostream* os) { *os << c.name; }

const WhoCase kWhoCases[] = {
    {"AStrangerWithoutAnAdOnlyLooks", "Bob Marsh", 50, 0, {}, false, false, 0},
    {"AStrangerWithAnAdGetsTheDimmedBar", "Bob Marsh", 50, 7, {}, true, true, 1},
    {"TheStrangersHighlightSkipsTheDimmedItems", "Bob Marsh", 50, 7,
     {kRight, kRight}, true, true, 1},
    {"TheStrangersHighlightWrapsBackToTheAd", "Bob Marsh", 50, 7, {kLeft}, true, true, 2},
    {"TheStrangersLettersDoNothing", "Bob Marsh", 50, 7, {"e", "d", "u", kRight}, true, true, 2},
    {"TheOwnerMovesFreely", "Ann Lee", 50, 0, {kLeft, kLeft}, true, false, 4},
    {"ASysopOwnsEveryEntry", "Bob Marsh", 100, 0, {kRight, kRight}, true, false, 3},
};

class WhoViewsTest : public ViewerTest, public ::testing::WithParamInterface<WhoCase> {};

TEST_P(WhoViewsTest, TheBarFollowsTheRights) {
  const WhoCase& c = GetParam();
  Board b = Harbour();
  b.addedBy = c.addedBy;
  b.adId = c.adId;
  MakeBoards({b});
  session::TheSession().SecurityLevel = static_cast<std::uint16_t>(c.level);
  View(c.keys);
  EXPECT_EQ(RowText(4).substr(0, 34), " BBS Name      :  [\xFAHarbour Lights");
  if (!c.bar) {
    EXPECT_EQ(RowText(22), "");
    EXPECT_EQ(RowText(21).find('\xC4'), std::string::npos) << "no rule without a bar";
    EXPECT_NE(Visible(Sent()).find("Paused"), std::string::npos);
    EXPECT_EQ(Screen().CursorY(), 21);
    return;
  }
  EXPECT_EQ(RowText(22), Bar(c.adId != 0 ? "View ANSI Ad" : "Upld ANSI Ad"));
  for (int item = 3; item <= 5; ++item) EXPECT_EQ(Dimmed(item), c.dimmed) << item;
  EXPECT_FALSE(Dimmed(1));
  EXPECT_EQ(Highlighted(), c.highlighted);
  EXPECT_EQ(LogText().find("BBS \""), std::string::npos) << "nothing happened to the entry";
  EXPECT_EQ(DiskRecord(1).Verified, today - 30);
}

INSTANTIATE_TEST_SUITE_P(Callers, WhoViewsTest, ::testing::ValuesIn(kWhoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The record keeps 25 characters of the name that added an entry; a longer
// name is never taken for the cut one, so two callers whose names part only
// after the 25th character do not own each other's boards.
struct LongNameCase {
  const char* name;
  const char* caller;
  const char* addedBy;  // as the caller who added the entry was called
  int level;
  bool owns;
};
void PrintTo(const LongNameCase& c, std::ostream* os) { *os << c.name; }

const LongNameCase kLongNameCases[] = {
    {"ANameThatFitsOwnsItsEntry", "Christopher Alexanderson", "Christopher Alexanderson", 50,
     true},
    {"TheSameLongNameNoLongerOwnsTheCutOne", "Christopher Alexanderson Smith",
     "Christopher Alexanderson Smith", 50, false},
    {"ALongNameDoesNotOwnAnotherLongNamesEntry", "Christopher Alexanderson Smythe",
     "Christopher Alexanderson Smith", 50, false},
    {"TheSysopsLevelStillOwnsIt", "Christopher Alexanderson Smythe",
     "Christopher Alexanderson Smith", 100, true},
};

class LongNameTest : public ViewerTest, public ::testing::WithParamInterface<LongNameCase> {};

TEST_P(LongNameTest, OwnershipComparesTheWholeName) {
  const LongNameCase& c = GetParam();
  session::TheSession().UserName = c.caller;
  session::TheSession().SecurityLevel = static_cast<std::uint16_t>(c.level);
  Board b = Harbour();
  b.addedBy = c.addedBy;  // the record keeps 25 characters
  b.adId = 7;              // so that a stranger gets the bar too
  MakeBoards({b});
  View({"d", "y"});
  for (int item = 3; item <= 5; ++item) EXPECT_EQ(Dimmed(item), !c.owns) << item;
  EXPECT_EQ(Visible(Sent()).find("BBS Has Been Deleted!") != std::string::npos, c.owns);
}

INSTANTIATE_TEST_SUITE_P(Callers, LongNameTest, ::testing::ValuesIn(kLongNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct VerifyCase {
  const char* name;
  int verifiedDaysAgo;
  std::string key;
  bool saved;  // the new date is on disk and redrawn
};
void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.name; }

const VerifyCase kVerifyCases[] = {
    {"AnOldDateIsRenewed", 30, "V", true},
    {"TheBarItemVerifiesToo", 30, kLeft + "\r", true},
    {"TodayIsLeftAlone", 0, "v", false},
};

class VerifyTest : public ViewerTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyTest, VerifiesTheEntry) {
  const VerifyCase& c = GetParam();
  MakeBoards({Harbour()});
  store::TheList().Entries[1]->Verified = today - c.verifiedDaysAgo;
  // On disk the entry stays 30 days old: only a save changes that.
  View({c.key});
  EXPECT_NE(Visible(Sent()).find("BBS Has Been Verified!    "), std::string::npos);
  EXPECT_EQ(LogText().find("BBS \"Harbour Lights\" verified.") != std::string::npos, true);
  EXPECT_EQ(DiskRecord(1).Verified, c.saved ? today : today - 30);
  // Shown once: by the display when it was today already, else by the
  // redraw of the renewed date.
  EXPECT_EQ(Occurrences(Visible(Sent()), store::DayText(today)), 1);
}

INSTANTIATE_TEST_SUITE_P(Verify, VerifyTest, ::testing::ValuesIn(kVerifyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, VerifyingTwiceOnTheSameDaySavesOnce) {
  MakeBoards({Harbour()});
  Keys({"V", " ", "V", " "});
  Run("", [] {
    browser::ViewEntry(1);
    browser::ViewEntry(1);
  });
  EXPECT_EQ(DiskRecord(1).Verified, today);
  EXPECT_EQ(Occurrences(LogText(), "BBS \"Harbour Lights\" verified."), 2);
  EXPECT_EQ(Occurrences(Visible(Sent()), "BBS Has Been Verified!"), 2);
}

TEST_F(ViewerTest, DeletingTheLastEntryOfTheLastPage) {
  std::vector<Board> boards;
  for (int i = 1; i <= 17; ++i) {
    Board b = Harbour();
    b.name = "Board " + std::to_string(100 + i);
    b.phone = "555-0" + std::to_string(100 + i);
    boards.push_back(b);
  }
  MakeBoards(boards);
  browser::BrowserState& state = browser::TheBrowser();
  state.CurrentLine = state.PageTop = 17;
  View({"D", "\r", " "}, 17);
  EXPECT_NE(Visible(Sent()).find("   Are You Sure That You Want To Delete This BBS?"),
            std::string::npos);
  EXPECT_NE(Visible(Sent()).find("BBS Has Been Deleted!    "), std::string::npos);
  EXPECT_EQ(store::TheList().Count, 16);
  EXPECT_EQ(FileBytes("VELDRIX.IDX").size(), 16u * 226);
  EXPECT_EQ(state.CurrentLine, 16);
  EXPECT_EQ(state.PageTop, 1);
  EXPECT_EQ(RowText(5).substr(0, 4), " 001") << "the list is back on page one";
  EXPECT_NE(LogText().find("BBS \"Board 117\" deleted."), std::string::npos);
}

TEST_F(ViewerTest, NoAtTheDeleteQuestionKeepsTheEntry) {
  MakeBoards({Harbour()});
  View({"d", kRight, "\r"});
  EXPECT_EQ(store::TheList().Count, 1);
  EXPECT_EQ(RowText(22), Bar("Upld ANSI Ad")) << "the bar is back";
  EXPECT_EQ(Highlighted(), 1);
}

}  // namespace

namespace {

using namespace browsertest;

const std::string kTitleRow = " ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards";

class ViewerHooksTest : public ViewerTest {
 protected:
  void TearDown() override {
    browser::ResetExportHooks();
    ViewerTest::TearDown();
  }
};

TEST_F(ViewerHooksTest, ViewingAnAdGivesTheScreenBackWhole) {
  Board b = Harbour();
  b.adId = 0x1234;
  b.addedBy = "Bob Marsh";  // a stranger may view it
  MakeBoards({b});
  std::string viewed;
  browser::ExportHooks hooks;
  hooks.ViewAd = [&](const store::BbsRecord& e) {
    viewed = e.Name.str();
    term::ClearScreen();  // the advertisement took the whole screen
    return browser::AdScreen::kWholeScreen;
  };
  browser::SetExportHooks(hooks);
  View({"v"});
  EXPECT_EQ(viewed, "Harbour Lights");
  EXPECT_EQ(RowText(1), kTitleRow);
  EXPECT_EQ(RowText(4).substr(0, 34), " BBS Name      :  [\xFAHarbour Lights");
  EXPECT_EQ(RowText(22), Bar("View ANSI Ad"));
  EXPECT_EQ(Highlighted(), 1) << "the hot key left the highlight on Return";
}

TEST_F(ViewerHooksTest, AnUploadedAdIsSavedAndOfferedForViewing) {
  MakeBoards({Harbour()});
  browser::ExportHooks hooks;
  hooks.UploadAd = [](store::BbsRecord& e) {
    e.AdId = 0xCAFE;
    term::SendText("\x1b[1;1HFile Transfer Protocol");
    return browser::AdScreen::kWholeScreen;
  };
  browser::SetExportHooks(hooks);
  View({"U"});
  EXPECT_EQ(DiskRecord(1).AdId, 0xCAFEu);
  EXPECT_EQ(RowText(22), Bar("View ANSI Ad"));
  EXPECT_EQ(RowText(14), " " + Box("Two nodes.", 4, 79)) << "the comment survived the save";
  EXPECT_EQ(DiskComment(DiskRecord(1).CommentNo).Lines[0].str(), "Two nodes.");
  EXPECT_EQ(RowText(1), kTitleRow) << "the upload's screen cleared away";
}

// A refused upload and a missing advertisement leave their message on row
// 22 only: the entry stays as drawn and the bar comes back over the message.
TEST_F(ViewerHooksTest, AnAdCommandThatUsedOnlyTheMessageRowRedrawsTheBar) {
  const struct {
    const char* name;
    std::uint32_t adId;
    const char* bar;
  } cases[] = {{"upload refused", 0, "Upld ANSI Ad"}, {"advertisement missing", 0x1234, "Upld ANSI Ad"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board b = Harbour();
    b.adId = c.adId;
    MakeBoards({b});
    ClearSent();
    line.carrier = true;  // the caller of the previous case hung up
    browser::ExportHooks hooks;
    // Either command: the entry has no advertisement afterwards, and a
    // message stands on row 22.
    const auto message = [] {
      store::TheList().Entries[1]->AdId = 0;
      term::GotoXY(2, 22);
      term::SendText("Sorry, Your SysOp Has Disabled This Feature.   ");
      return browser::AdScreen::kMessageRow;
    };
    hooks.UploadAd = [&](store::BbsRecord&) { return message(); };
    hooks.ViewAd = [&](const store::BbsRecord&) { return message(); };
    browser::SetExportHooks(hooks);
    View({kRight, "\r"});
    EXPECT_EQ(Occurrences(Visible(Sent()), "Files galore."), 1) << "the entry is not drawn again";
    EXPECT_EQ(Occurrences(Visible(Sent()), "ZAV BBS Lister v0.04"), 0) << "nor the title";
    EXPECT_EQ(RowText(22), Bar(c.bar));
    EXPECT_EQ(Highlighted(), 2);
    browser::ResetExportHooks();
  }
}

// A stranger may view a board's advertisement, never upload one. When the
// advertisement turns out to be missing, its item becomes "Upld ANSI Ad":
// dimmed, passed over by the highlight and refused by Enter and "U" alike.
class MissingAdTest : public ViewerHooksTest {
 protected:
  void SetUp() override {
    ViewerHooksTest::SetUp();
    Board b = Harbour();
    b.adId = 0x1234;
    b.addedBy = "Bob Marsh";
    MakeBoards({b});
    browser::ExportHooks hooks;
    hooks.ViewAd = [](const store::BbsRecord&) {
      store::TheList().Entries[1]->AdId = 0;  // the file was not there
      term::GotoXY(2, 22);
      term::SendText("Sorry, This ANSI Ad Could Not Be Found.   ");
      return browser::AdScreen::kMessageRow;
    };
    hooks.UploadAd = [this](store::BbsRecord&) {
      ++uploads;
      return browser::AdScreen::kMessageRow;
    };
    browser::SetExportHooks(hooks);
  }
  int uploads = 0;
};

TEST_F(MissingAdTest, EnterRightAfterwardsUploadsNothing) {
  View({kRight, "\r", "\r"});
  EXPECT_EQ(uploads, 0);
  EXPECT_EQ(LogText().find("uploaded"), std::string::npos);
}

TEST_F(MissingAdTest, TheItemIsDimmedAndPassedOver) {
  View({kRight, "\r", "u", kLeft, kRight});
  EXPECT_EQ(uploads, 0);
  EXPECT_EQ(RowText(22), Bar("Upld ANSI Ad"));
  EXPECT_TRUE(Dimmed(2));
  EXPECT_EQ(Highlighted(), 1) << "only Return is left to the highlight";
}

TEST_F(ViewerHooksTest, WithoutTheAdvertisementCodeTheItemChangesNothing) {
  MakeBoards({Harbour()});
  const std::string idx = FileBytes("VELDRIX.IDX");
  View({"u", kRight, "\r"});
  EXPECT_EQ(FileBytes("VELDRIX.IDX"), idx);
  EXPECT_EQ(RowText(22), Bar("Upld ANSI Ad"));
  EXPECT_EQ(Highlighted(), 2);
}

TEST_F(ViewerHooksTest, ARedrawRequestDrawsTheEntryAndTheBarAgain) {
  MakeBoards({Harbour()});
  View({kRight, kRight, kRedraw});
  EXPECT_EQ(Occurrences(Visible(Sent()), "Files galore."), 2) << "drawn, then redrawn";
  EXPECT_EQ(RowText(4).substr(0, 34), " BBS Name      :  [\xFAHarbour Lights");
  EXPECT_EQ(RowText(22), Bar("Upld ANSI Ad"));
  EXPECT_EQ(Highlighted(), 3) << "the highlight stays where it was";
}

}  // namespace
