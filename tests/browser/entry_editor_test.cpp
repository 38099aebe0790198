// The entry editor as callers meet it: editing an entry from the viewer and
// saving or giving up, adding a board through every field, the duplicate
// checks, the way back through the form, the baud selectors, and what each
// of them leaves on disk.
#include <gtest/gtest.h>

#include <ostream>

#include "door/browser/add_entry.h"
#include "door/browser/baud_select.h"
#include "door/browser/bbs_viewer.h"
#include "door/browser/entry_editor.h"
#include "door/browser/export_hooks.h"
#include "door/records/day_number.h"
#include "door/store/list_view.h"
#include "platform/local_keyboard.h"
#include "tests/browser/entry_fixture.h"
#include "tests/support/caller_screen.h"
#include "tests/support/console_rows.h"

namespace {

using namespace browsertest;

using Steps = std::vector<std::string>;

Steps Join(std::initializer_list<Steps> parts) {
  Steps all;
  for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Enter on every field of Harbour() up to the comment lines, its two
// comment lines, the empty third line and Yes at the save question.
const Steps kRestOfHarbour = {"\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r"};
const Steps kHarbourComment = {"\r", "\r", "\r"};
const Steps kSave = {"\r"};

class EditorTest : public EntryTest {};

struct RenameCase {
  const char* name;
  const char* stored;  // the name as the record held it
  std::string typed;   // in the name field
  const char* saved;
  bool needsSort;
};
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

const RenameCase kRenameCases[] = {
    {"ANewLetterNeedsASort", "Harbour Lights", " two\r", "Harbour Lights Two", true},
    {"OnlyTheLetterCaseChanged", "harbour lights", kBackspace + "s\r", "Harbour Lights", false},
    {"NothingChanged", "Harbour Lights", "\r", "Harbour Lights", false},
};

class RenameTest : public EditorTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, AnEditIsSavedAtOnce) {
  const RenameCase& c = GetParam();
  Board b = Harbour();
  b.name = c.stored;
  MakeBoards({b});
  Keys(Join({{"E", c.typed}, kRestOfHarbour, kHarbourComment, kSave}));
  Run("", [] { browser::ViewEntry(1); });
  const store::BbsRecord saved = DiskRecord(1);
  EXPECT_EQ(saved.Name.str(), c.saved);
  EXPECT_EQ(saved.Verified, today) << "an edit verifies the entry";
  EXPECT_EQ(saved.Location.str(), "Halifax");
  EXPECT_EQ(DiskComment(saved.CommentNo).Lines[1].str(), "Files galore.");
  EXPECT_EQ(store::TheList().NeedsSort, c.needsSort);
  EXPECT_NE(LogText().find("Edited BBS \"" + std::string(c.saved) + "\"."), std::string::npos);
  EXPECT_EQ(RowText(3).substr(0, 12), " No.   BBS N") << "back on the list";
}

INSTANTIATE_TEST_SUITE_P(Names, RenameTest, ::testing::ValuesIn(kRenameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Old releases and upgraded lists hold 11 or 12 characters of hours, and a
// number may be longer than a phone mask the sysop shortened since. An
// edit that passes over such a field saves it as it was; one that changes
// it saves (and shows) what the field took.
struct KeptFieldCase {
  const char* name;
  const char* mask;
  std::string hoursKeys, phoneKeys;
  const char* hours;
  const char* phone;
};
void PrintTo(const KeptFieldCase& c, std::ostream* os) { *os << c.name; }

const KeptFieldCase kKeptFieldCases[] = {
    {"PassedOverTheyStayWhole", "###-####", "\r", "\r", "Mon-Fri 9-5p", "902-555-0101"},
    {"ChangedTheyAreCut", "###-####", kBackspace + "!\r", "\b\b\b\b\b\b\b\b5550199\r",
     "Mon-Fri 9!", "555-0199"},
    {"WithoutAMaskTheNumberFitsItsField", "", "\r", "\r", "Mon-Fri 9-5p", "902-555-0101"},
};

class KeptFieldTest : public EditorTest, public ::testing::WithParamInterface<KeptFieldCase> {};

TEST_P(KeptFieldTest, AnEditSavesWhatTheCallerLeftAlone) {
  const KeptFieldCase& c = GetParam();
  session::WritableConfig().PhoneMask = c.mask;
  Board b = Harbour();
  b.hours = "Mon-Fri 9-5p";
  b.phone = "902-555-0101";  // written under the mask ###-###-####
  MakeBoards({b});
  Keys(Join({{"E", "\r", "\r", c.phoneKeys, "\r", "\r", "\r", "\r", c.hoursKeys, "\r", "\r"},
             kHarbourComment, kSave}));
  Run("", [] { browser::ViewEntry(1); });
  const store::BbsRecord saved = DiskRecord(1);
  EXPECT_EQ(saved.Hours.str(), c.hours);
  EXPECT_EQ(saved.Phone.str(), c.phone);
  EXPECT_NE(LogText().find("Edited BBS"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Fields, KeptFieldTest, ::testing::ValuesIn(kKeptFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The form stands over the entry display: on a terminal wider than 80
// columns it looks as it does on 80.
TEST_F(EditorTest, TheFormLooksTheSameOnA132ColumnTerminal) {
  MakeBoards({Harbour()});
  Keys(Join({{"E", " two\r"}, kRestOfHarbour, kHarbourComment}));
  Run("", [] { browser::ViewEntry(1); });
  testsupport::CallerScreen wide(24, 132);
  wide.Feed(Sent());
  EXPECT_NE(RowText(21).find("Would You Like To Save This BBS?"), std::string::npos);
  for (int y = 1; y <= 24; ++y) EXPECT_EQ(wide.RowText(y), RowText(y)) << "row " << y;
}

// PgUp, PgDn, F1 and keys the door does not know pass over the form: they
// used to read as Escape, and "Abort?" stood with Yes chosen.
TEST_F(EditorTest, PageKeysAndUnknownKeysLeaveTheFormAlone) {
  MakeBoards({Harbour()});
  Keys(Join({{"E", "\x1b[5~\x1b[6~\x1bOP\x1b[15~\x1b[2~", " two\r"}, kRestOfHarbour,
             kHarbourComment, kSave}));
  Run("", [] { browser::ViewEntry(1); });
  EXPECT_EQ(Occurrences(Visible(Sent()), "Abort?"), 0);
  EXPECT_EQ(DiskRecord(1).Name.str(), "Harbour Lights Two");
}

TEST_F(EditorTest, AChangedHoursFieldShowsWhatWillBeSaved) {
  Board b = Harbour();
  b.hours = "Mon-Fri 9-5p";
  MakeBoards({b});
  // Up to the save question, where the form stands as it will be saved.
  Keys(Join({{"E", "\r", "\r", "\r", "\r", "\r", "\r", "\r", kBackspace + "\r", "\r", "\r"},
             kHarbourComment}));
  Run("", [] { browser::ViewEntry(1); });
  EXPECT_EQ(RowText(7).substr(63), "[\xFAMon-Fri 9\xFA\xFA\xFA\xFA]") << "no old characters behind";
}

struct GiveUpCase {
  const char* name;
  Steps steps;  // after "E"
};
void PrintTo(const GiveUpCase& c, std::ostream* os) { *os << c.name; }

const GiveUpCase kGiveUpCases[] = {
    {"EscapeInTheFirstField", {"Zed", kEscape, "Y"}},
    {"NoAtTheSaveQuestion",
     Join({{"\b\b\b\b\b\b\r"}, kRestOfHarbour, {"changed\r", "\r", "\r", "n"}})},
    {"AbortInTheComments", Join({{"\r"}, kRestOfHarbour, {"\b\b\b\bwhat", kEscape, "y"}})},
};

class GiveUpTest : public EditorTest, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GiveUpTest, TheEntryStaysAsItWas) {
  MakeBoards({Harbour()});
  const std::string idx = FileBytes("VELDRIX.IDX"), dat = FileBytes("VELDRIX.DAT");
  Keys(Join({{"E"}, GetParam().steps}));
  Run("", [] { browser::ViewEntry(1); });
  EXPECT_EQ(FileBytes("VELDRIX.IDX"), idx);
  EXPECT_EQ(FileBytes("VELDRIX.DAT"), dat);
  const store::BbsList& list = store::TheList();
  EXPECT_EQ(list.Entries[1]->Name.str(), "Harbour Lights");
  EXPECT_EQ(list.Entries[1]->Verified, today - 30);
  EXPECT_EQ(list.Comment.Lines[0].str(), "Two nodes.") << "the comment lines come back too";
  EXPECT_EQ(list.Comment.Lines[1].str(), "Files galore.");
  EXPECT_FALSE(list.NeedsSort);
  EXPECT_EQ(LogText().find("Edited"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Endings, GiveUpTest, ::testing::ValuesIn(kGiveUpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AHangUpMidEditLeavesTheFilesAsTheyWere) {
  MakeBoards({Harbour()});
  const std::string idx = FileBytes("VELDRIX.IDX"), dat = FileBytes("VELDRIX.DAT");
  Keys(Join({{"E", " two\r"}, kRestOfHarbour, {"half a new comm"}}));
  EXPECT_EQ(Run("", [] { browser::ViewEntry(1); }), 0) << "the hang-up ends the session";
  EXPECT_EQ(FileBytes("VELDRIX.IDX"), idx);
  EXPECT_EQ(FileBytes("VELDRIX.DAT"), dat);
}

TEST_F(EditorTest, ChangingPayShowsNoAtItsPlace) {
  MakeBoards({Harbour()});
  store::TheList().Entries[1]->Pay = 1;
  // Enter through to the fee question, "N", then the session ends in the
  // networks field.
  Keys({"\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r", "n"});
  Run("", [] { browser::EditEntry(1); });
  EXPECT_EQ(Screen().Row(8).substr(65, 3), "No!");
  EXPECT_NE(Visible(Sent()).find("Is There A Fee Required To Access This BBS?"), std::string::npos);
}

// --- Adding a board ---

struct AddCase {
  const char* name;
  const char* mask;
  const char* extraLabel;
  std::string phoneKeys;
  const char* phone;
  Steps extraSteps;  // between the fee question and the networks
  const char* extra;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

const AddCase kAddCases[] = {
    {"FreeFormPhone", "", "", "613-555-0123\r", "613-555-0123", {}, ""},
    {"PhoneMask", "(###) ###-####", "", "6135550123\r", "(613) 555-0123", {}, ""},
    {"ExtraField", "", "Nodes", "613-555-0123\r", "613-555-0123", {"four\r"}, "four"},
};

class AddTest : public EditorTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddTest, ABoardThroughEveryField) {
  const AddCase& c = GetParam();
  session::WritableConfig().PhoneMask = c.mask;
  session::WritableConfig().ExtraFieldLabel = c.extraLabel;
  session::TheSession().Baud = 0;  // a local caller
  MakeBoards({Harbour()});
  Keys(Join({{"zephyr point\r", "\r", c.phoneKeys, "ottawa\r", "mystic\r", kRight + "\r", "\r",
              "24 hours\r", "y"},
             c.extraSteps,
             {"FidoNet, RelayNet\r", "a fine board with many words to see whether the wrap "
                                     "carries the last word over\r",
              "\r", "\r"}}));
  Run("", [] { browser::AddEntry(); });
  ASSERT_EQ(FileBytes("VELDRIX.IDX").size(), 2u * 226);
  ASSERT_EQ(FileBytes("VELDRIX.DAT").size(), 2u * 375);
  const store::BbsRecord r = DiskRecord(2);
  EXPECT_EQ(r.Name.str(), "Zephyr Point");
  EXPECT_EQ(r.SysOp.str(), "Ann Lee") << "the caller by default";
  EXPECT_EQ(r.Phone.str(), c.phone);
  EXPECT_EQ(r.Location.str(), "Ottawa");
  EXPECT_EQ(r.Software.str(), "Mystic");
  EXPECT_EQ(r.MinBaud, 2);
  EXPECT_EQ(r.MaxBaud, 3) << "a local caller starts on 14.4";
  EXPECT_EQ(r.Hours.str(), "24 Hours");
  EXPECT_EQ(r.Pay, 1);
  EXPECT_EQ(r.Extra.str(), c.extra);
  EXPECT_EQ(r.Networks.str(), "FidoNet, RelayNet");
  EXPECT_EQ(r.AddedBy.str(), "Ann Lee");
  EXPECT_EQ(r.Created, today);
  EXPECT_EQ(r.Verified, today);
  EXPECT_EQ(r.CommentNo, 2);
  const store::CommentBlock comment = DiskComment(2);
  EXPECT_EQ(comment.Lines[0].str(), "a fine board with many words to see whether the wrap carries the last");
  EXPECT_EQ(comment.Lines[1].str(), "word over") << "the word typed past the end went on";
  EXPECT_EQ(comment.Lines[2].str(), "");
  EXPECT_NE(LogText().find("Added BBS \"Zephyr Point\" to list."), std::string::npos);
  const store::BbsList& list = store::TheList();
  EXPECT_EQ(list.Count, 2);
  EXPECT_EQ(list.VisibleCount, 2);
  EXPECT_TRUE(list.NeedsSort);
}

INSTANTIATE_TEST_SUITE_P(Forms, AddTest, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  Steps steps;
  const char* warning;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusalCases[] = {
    {"TheSameNameInOtherLetterCase", {"harbour LIGHTS\r", " "},
     "This BBS Already Exists In The Database."},
    {"TheSamePhoneNumber", {"zephyr\r", "\r", "555-0101\r", " "},
     "This Phone Number Already Exists In The Database."},
};

class RefusalTest : public EditorTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ADuplicateIsRefusedAndTheFieldEmptied) {
  const RefusalCase& c = GetParam();
  MakeBoards({Harbour()});
  const std::string idx = FileBytes("VELDRIX.IDX");
  Keys(c.steps);
  Run("", [] { browser::AddEntry(); });
  EXPECT_EQ(Occurrences(Visible(Sent()), c.warning), 1);
  // The session ended in the refused field, shown empty again.
  const int row = Screen().CursorY();
  EXPECT_EQ(Screen().Row(row).substr(20, 5), std::string(5, '\xB0'));
  EXPECT_EQ(RowText(21), "") << "the warning is gone";
  EXPECT_EQ(FileBytes("VELDRIX.IDX"), idx) << "nothing added";
}

INSTANTIATE_TEST_SUITE_P(Duplicates, RefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AbortCase {
  const char* name;
  Steps steps;
};
void PrintTo(const AbortCase& c, std::ostream* os) { *os << c.name; }

const AbortCase kAbortCases[] = {
    {"EscapeInTheFirstField", {kEscape, "Y"}},
    {"AnEmptySysOpAsks", {"zephyr\r", "\b\b\b\b\b\b\b\r", "\r"}},
    {"NoThenEscapeAgain", {"zephyr", kEscape, "n", kEscape, "y"}},
};

class AddAbortTest : public EditorTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AddAbortTest, AnAbortedAddLeavesTheListUnchanged) {
  MakeBoards({Harbour()});
  const std::string idx = FileBytes("VELDRIX.IDX"), dat = FileBytes("VELDRIX.DAT");
  Keys(GetParam().steps);
  EXPECT_EQ(Run("", [] { browser::AddEntry(); }), -1) << "the add returned";
  EXPECT_NE(Visible(Sent()).find("Abort?"), std::string::npos);
  EXPECT_EQ(store::TheList().Count, 1);
  EXPECT_EQ(store::TheList().Entries[2], nullptr);
  EXPECT_EQ(FileBytes("VELDRIX.IDX"), idx);
  EXPECT_EQ(FileBytes("VELDRIX.DAT"), dat);
  EXPECT_EQ(LogText().find("Added"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Aborts, AddAbortTest, ::testing::ValuesIn(kAbortCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BackCase {
  const char* name;
  const char* extraLabel;
  Steps afterHours;  // from the fee question on, ending with the save
  const char* hours;
  const char* software;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

const Steps kToHours = {"zephyr\r", "\r", "555-0199\r", "ottawa\r", "mystic\r", "\r", "\r"};

const BackCase kBackCases[] = {
    {"UpFromHoursGoesToSoftware", "", {kUp, "\b\b\b\b\b\bwildcat\r", "\r", "\r", "24\r", "\r",
                                       "\r", "\r", "\r"}, "24", "Wildcat"},
    {"UpFromNetworksGoesToHours", "", {"24\r", "\r", kUp, "x\r", "\r", "\r", "\r", "\r"}, "24x",
     "Mystic"},
    {"UpFromNetworksGoesToTheExtraFieldAndOnToHours", "Nodes",
     {"24\r", "\r", "four\r", kUp, kUp, "x\r", "\r", "\r", "\r", "\r", "\r"}, "24x", "Mystic"},
};

class BackTest : public EditorTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, UpGoesBackThroughTheForm) {
  const BackCase& c = GetParam();
  session::WritableConfig().ExtraFieldLabel = c.extraLabel;
  MakeBoards({Harbour()});
  Keys(Join({kToHours, c.afterHours}));
  Run("", [] { browser::AddEntry(); });
  ASSERT_EQ(store::TheList().Count, 2) << "saved";
  EXPECT_EQ(DiskRecord(2).Hours.str(), c.hours);
  EXPECT_EQ(DiskRecord(2).Software.str(), c.software);
}

INSTANTIATE_TEST_SUITE_P(Up, BackTest, ::testing::ValuesIn(kBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, TypedTextStaysWithinTheFieldsAndTheirCharacters) {
  MakeBoards({Harbour()});
  // Control bytes and 0xFF are never taken; a CP437 letter is; a field
  // holds no more than its capacity.
  Keys({"zep\x01hy\x84r\xff\x1a\x02\r", "\r", "555-0199\x07\r",
        "a very long location name here\r", "mystic\r", "\r", "\r", "24\r", "\r", "\r", "\r",
        "\r"});
  Run("", [] { browser::AddEntry(); });
  ASSERT_EQ(store::TheList().Count, 2);
  const store::BbsRecord r = DiskRecord(2);
  EXPECT_EQ(r.Name.str(), "Zephy\x84r");
  EXPECT_EQ(r.Phone.str(), "555-0199");
  EXPECT_EQ(r.Location.str(), "A Very Long Locatioe") << "the last column takes each key";
  const std::string bytes = FileBytes("VELDRIX.IDX").substr(226);
  EXPECT_EQ(bytes[0], 7) << "the name's length byte";
}

TEST_F(EditorTest, AnAddInSearchModeIsSavedButNotShownUntilStop) {
  MakeBoards({Harbour()});
  store::TheStore().SearchText = "HARBOUR";
  store::ToggleView();
  Keys(Join({kToHours, {"24\r", "\r", "\r", "\r", "\r", " "}}));
  Run("", [] { browser::AddEntry(); });
  EXPECT_NE(Visible(Sent()).find("NOTE:  This BBS entry will not show up until you exit search mode."),
            std::string::npos);
  store::BbsList& list = store::TheList();
  EXPECT_EQ(list.Count, 2);
  EXPECT_EQ(list.VisibleCount, 1);
  EXPECT_EQ(FileBytes("VELDRIX.IDX").size(), 2u * 226);
  store::ToggleView();  // Stop
  EXPECT_EQ(list.VisibleCount, 2);
  EXPECT_EQ(list.Entries[list.View[2]]->Name.str(), "Zephyr");
}

// --- The baud selector and the starting speed ---

struct BaudCase {
  const char* name;
  int value, lower;
  std::string keys;
  int chosen;
};
void PrintTo(const BaudCase& c, std::ostream* os) { *os << c.name; }

const BaudCase kBaudCases[] = {
    {"EnterKeepsTheValue", 5, 0, "\r", 5},
    {"RightPastElevenWrapsToOne", 11, 0, kRight + "\r", 1},
    {"LeftBeforeOneWrapsToEleven", 1, 0, kLeft + "\r", 11},
    {"DownGoesToTheSecondRow", 2, 0, kDown + "\r", 8},
    {"UpGoesBackToTheFirstRow", 8, 0, kUp + "\r", 2},
    {"RightFromElevenGoesToTheBound", 11, 3, kRight + "\r", 3},
    {"LeftFromTheBoundGoesToEleven", 3, 3, kLeft + "\r", 11},
    {"UpStopsAtTheBound", 7, 3, kUp + "\r", 3},
    {"AValueBelowTheBoundStartsOnIt", 1, 3, "\r", 3},
    {"EscapeGivesBackTheStart", 4, 0, kRight + kRight + kEscape, 4},
    {"OtherKeysAreIgnored", 4, 0, "x9\r", 4},
};

class BaudSelectTest : public EditorTest, public ::testing::WithParamInterface<BaudCase> {};

TEST_P(BaudSelectTest, Chooses) {
  const BaudCase& c = GetParam();
  MakeBoards({Harbour()});
  int chosen = 0;
  Run(c.keys, [&] { chosen = browser::BaudSelect(c.value, c.lower, 1); });
  EXPECT_EQ(chosen, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Keys, BaudSelectTest, ::testing::ValuesIn(kBaudCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, TheMaximumSelectorDimsTheSpeedsBelowTheMinimum) {
  MakeBoards({Harbour()});
  session::WritableConfig().ColourShimmer = 2;
  Run("", [] { browser::BaudSelect(5, 3, 1); });
  EXPECT_EQ(RowText(21), " MAXIMUM Baud Rate:    [\xFA" "2400\xFA]  [\xFA" "9600\xFA]  [\xFA" "14.4\xFA]  "
                         "[\xFA" "16.8\xFA]  [\xFA" "19.2\xFA]");
  EXPECT_EQ(RowText(22), "             [\xFA" "21.6\xFA]  [\xFA" "26.4\xFA]  [\xFA" "28.8\xFA]  [\xFA"
                         "31.2\xFA]  [\xFA" "33.6\xFA]  [\xFA" "38.4\xFA]");
  EXPECT_EQ(Cell(2, 21).fore, 10) << "MAXIMUM in the bright shimmer colour";
  EXPECT_EQ(Cell(26, 21).fore, kDim);
  EXPECT_EQ(Cell(36, 21).fore, kDim);
  EXPECT_EQ(Cell(46, 21).fore, kDigit);
  EXPECT_EQ(Cell(66, 21).fore, kHighlight) << "19.2 marked";
  EXPECT_EQ(Cell(65, 21).back, kHighlightBack);
}

TEST(MaxBaudForSpeedTest, TheCallersSpeedBands) {
  const std::pair<std::int32_t, int> cases[] = {
      {0, 3},      {300, 1},    {2400, 1},   {2401, 2},   {9600, 2},  {14400, 3},
      {14401, 4},  {16800, 4},  {19200, 5},  {21600, 6},  {26400, 7}, {28800, 8},
      {31200, 9},  {31201, 10}, {32767, 10}, {33600, 10}, {38400, 10}, {57600, 10},
      {115200, 10}, {65536 + 2400, 1}};
  for (const auto& [baud, index] : cases) EXPECT_EQ(browser::MaxBaudForSpeed(baud), index) << baud;
}

}  // namespace

namespace {

using namespace browsertest;

class EditorRedrawTest : public EditorTest {
 protected:
  void TearDown() override {
    browser::ResetExportHooks();
    EditorTest::TearDown();
  }
};

TEST_F(EditorRedrawTest, ARedrawRequestInAFieldDrawsTheFormAgain) {
  MakeBoards({Harbour()});
  Keys({"zep", kRedraw});
  Run("", [] { browser::AddEntry(); });
  EXPECT_EQ(Occurrences(Visible(Sent()), "BBS Name      :  "), 2);
  EXPECT_EQ(RowText(20), std::string(80, '\xC4')) << "the form's rule";
  EXPECT_EQ(Screen().CursorX(), 21) << "the name field starts again";
  EXPECT_EQ(Screen().CursorY(), 4);
}

TEST_F(EditorRedrawTest, ALocalSysopIsOfferedTheAdUploadAfterAnAdd) {
  LocalCaller();
  session::TheSession().UserName = "Ann Lee";
  MakeBoards({Harbour()});
  browser::ExportHooks hooks;
  hooks.UploadAd = [](store::BbsRecord& e) {
    e.AdId = 0xBEEF;
    return browser::AdScreen::kWholeScreen;
  };
  browser::SetExportHooks(hooks);
  // The sysop types at the local keyboard.
  std::string keys;
  for (const std::string& step : Join({kToHours, {"24\r", "\r", "\r", "\r", "\r", "y"}}))
    keys += step;
  platform::LocalKeyboardPush(keys);
  EXPECT_EQ(Run("", [] { browser::AddEntry(); }), -1);
  ASSERT_EQ(store::TheList().Count, 2);
  EXPECT_EQ(DiskRecord(2).AdId, 0xBEEFu);
  const auto rows = testsupport::ConsoleRows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], " ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards")
      << "the frame drawn again after the upload's screens";
}

TEST_F(EditorRedrawTest, ARemoteCallerWithoutProtocolsIsNotAskedForAnAd) {
  MakeBoards({Harbour()});
  Keys(Join({kToHours, {"24\r", "\r", "\r", "\r", "\r"}}));
  Run("", [] { browser::AddEntry(); });
  ASSERT_EQ(store::TheList().Count, 2);
  EXPECT_EQ(Visible(Sent()).find("Would You Like To Upload An ANSI Ad For This BBS?"),
            std::string::npos);
}

}  // namespace
