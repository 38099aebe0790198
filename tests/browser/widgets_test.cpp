// The phone field, the Yes/No selector, the word filter and the text and
// file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "door/browser/edit_phone.h"
#include "door/browser/file_helpers.h"
#include "door/browser/text_helpers.h"
#include "door/browser/word_filter.h"
#include "door/browser/yes_no.h"
#include "door/term/input.h"
#include "platform/random.h"
#include "platform/termination.h"
#include "tests/browser/browser_fixture.h"

namespace {

using namespace browser;
using namespace browsertest;

// --- EditPhone ---

struct PhoneCase {
  const char* name;
  std::string mask, initial, keys;
  std::string text;
  FieldEnd result;
  bool warned;
};
void PrintTo(const PhoneCase& c, std::ostream* os) { *os << c.name; }

constexpr FieldEnd kEnterEnd = FieldEnd::kEnter, kDownEnd = FieldEnd::kDown, kUpEnd = FieldEnd::kUp,
                   kEscapeEnd = FieldEnd::kEscape;

const PhoneCase kPhoneCases[] = {
    {"LiteralInsertedAfterTheThirdDigit", "###-####", "", "5551234\r", "555-1234", kEnterEnd,
     false},
    {"BackspaceTakesTheLiteralAndTheDigit", "###-####", "", "555\b12345\r", "551-2345", kEnterEnd,
     false},
    {"NonDigitsRefused", "###-####", "", "5a5b5-1234\r", "555-1234", kEnterEnd, false},
    {"PrefixLiteralsStandFromTheStart", "(###) ###-####", "", "6135551234\r", "(613) 555-1234",
     kEnterEnd, false},
    {"AnyCharacterWhereTheMaskSaysX", "xx-##", "", "AB12\r", "AB-12", kEnterEnd, false},
    {"DownAcceptsACompleteNumber", "###-####", "", "5551234" + kDown, "555-1234", kDownEnd, false},
    {"DownIgnoredOnAnIncompleteNumber", "###-####", "", "55512" + kDown + "34\r", "555-1234",
     kEnterEnd, false},
    {"IncompleteEnterWarnsAndStays", "###-####", "", "55512\r34\r", "555-1234", kEnterEnd, true},
    {"UpEndsWhateverWasTyped", "###-####", "", "55" + kUp, "55", kUpEnd, false},
    {"EnterOnNothingAbandons", "(###) ###-####", "", "\r", "", kEscapeEnd, false},
    {"EscapeAbandons", "###-####", "", "555" + kEscape, "555-", kEscapeEnd, false},
    {"TypingStopsAtTheMasksEnd", "##-##", "", "12345\r", "12-34", kEnterEnd, false},
    {"AnExistingNumberCanBeCorrected", "###-####", "555-1234", "\b\b99\r", "555-1299", kEnterEnd,
     false},
    // The cursor stands after the number: DEL erases as Backspace does.
    {"DeleteErasesTheDigitBefore", "###-####", "555-1234", kDelete + "9\r", "555-1239",
     kEnterEnd, false},
    // A number stored before the mask was shortened keeps its digits unless
    // the caller changes it.
    {"AnUntouchedLongerNumberStaysWhole", "###-####", "902-555-0101", "\r", "902-555-0101",
     kEnterEnd, false},
    {"AnUntouchedLongerNumberStaysWholeGoingBack", "###-####", "902-555-0101", kUp,
     "902-555-0101", kUpEnd, false},
    {"AChangedLongerNumberIsCutToTheMask", "###-####", "902-555-0101", "\b\b\b\b\b\b\b\b5550199\r",
     "555-0199", kEnterEnd, false},
};

class EditPhoneTest : public BrowserTest, public ::testing::WithParamInterface<PhoneCase> {};

TEST_P(EditPhoneTest, FollowsTheMask) {
  const PhoneCase& c = GetParam();
  std::string text = c.initial;
  FieldEnd result = FieldEnd::kNo;
  Run(c.keys, [&] { result = EditPhone(text, c.mask, 20, 8); });
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(text, c.text);
  const std::string warning = "You Must Enter A Complete Phone Number!";
  EXPECT_EQ(Occurrences(Visible(Sent()), warning), c.warned ? 1 : 0);
  EXPECT_EQ(RowText(21), "") << "no warning outlives the field";
}

INSTANTIATE_TEST_SUITE_P(Masks, EditPhoneTest, ::testing::ValuesIn(kPhoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PhoneLookTest : public BrowserTest {};

TEST_F(PhoneLookTest, TheMaskShowsItsLiteralsWhileEdited) {
  std::string text;
  Run("61" + kRedraw, [&] { EditPhone(text, "(###) ###-####", 20, 8); });
  EXPECT_EQ(Screen().Row(8).substr(19, 14), "(61 )    -    ");
  EXPECT_EQ(Cell(20, 8).back, kFieldBack);
  EXPECT_EQ(Screen().CursorX(), 23);
}

TEST_F(PhoneLookTest, TheWarningStandsOnRow21UntilTheFieldEnds) {
  std::string text;
  Run("555\r\r" + kRedraw, [&] { EditPhone(text, "###-####", 20, 8); });
  EXPECT_EQ(RowText(21), std::string(20, ' ') + "You Must Enter A Complete Phone Number!");
  EXPECT_EQ(Screen().CursorX(), 24);
  EXPECT_EQ(Screen().CursorY(), 8);
}

TEST_F(PhoneLookTest, TheResultRestsTintedWithDotsToTheMasksWidth) {
  std::string text;
  Run("555\x1b", [&] { EditPhone(text, "###-####", 20, 8); });
  EXPECT_EQ(Screen().Row(8).substr(19, 8), "555-\xFA\xFA\xFA\xFA");
  EXPECT_EQ(Cell(20, 8).fore, kDigit);
  EXPECT_EQ(Cell(20, 8).back, 0);
  EXPECT_EQ(Cell(24, 8).fore, kDim);
}

TEST_F(PhoneLookTest, AtRestTheBoxShowsTheNumberAsItWillBeSaved) {
  for (const auto& [keys, shown] :
       {std::pair<std::string, std::string>{"\r", "902-555-0101"},
        {"\b\b\b\b\b\b\b\b5550199\r", "555-0199\xFA\xFA\xFA\xFA"}}) {
    SCOPED_TRACE(keys);
    std::string text = "902-555-0101";
    Run(keys, [&] {
      term::GotoXY(20, 8);
      term::SendText(text);  // as the entry display drew it
      EditPhone(text, "###-####", 20, 8);
    });
    EXPECT_EQ(Screen().Row(8).substr(19, 12), shown);
    line.carrier = true;
  }
}

// --- AskYesNo ---

struct YesNoCase {
  const char* name;
  bool yes;
  std::string keys;
  FieldEnd result;
};
void PrintTo(const YesNoCase& c, std::ostream* os) { *os << c.name; }

constexpr FieldEnd kAnswerYes = FieldEnd::kYes, kAnswerNo = FieldEnd::kNo,
                   kAnswerRedraw = FieldEnd::kRedraw;

const YesNoCase kYesNoCases[] = {
    {"EnterTakesTheYesPreset", true, "\r", kAnswerYes},
    {"SpaceTakesTheNoPreset", false, " ", kAnswerNo},
    {"ArrowToggles", true, kRight + "\r", kAnswerNo},
    {"TwoArrowsComeBack", true, kLeft + kDown + "\r", kAnswerYes},
    {"UpToggles", false, kUp + "\r", kAnswerYes},
    {"YChooses", false, "y", kAnswerYes},
    {"NChooses", true, "N", kAnswerNo},
    {"EscapeIsNo", true, kEscape, kAnswerNo},
    {"OtherKeysIgnored", true, "qz\r", kAnswerYes},
    {"RedrawRequest", true, kRight + kRedraw, kAnswerRedraw},
};

class AskYesNoTest : public BrowserTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(AskYesNoTest, Answers) {
  const YesNoCase& c = GetParam();
  FieldEnd result = FieldEnd::kEnter;
  Run(c.keys, [&] { result = AskYesNo(c.yes, 33, 42, 22); });
  EXPECT_EQ(result, c.result);
  EXPECT_FALSE(line.InputPending());
}

INSTANTIATE_TEST_SUITE_P(Keys, AskYesNoTest, ::testing::ValuesIn(kYesNoCases),
                         [](const auto& info) { return std::string(info.param.name); });

class YesNoLookTest : public BrowserTest {};

TEST_F(YesNoLookTest, BracketsDotsAndTheHighlight) {
  Run("\r", [&] { AskYesNo(true, 33, 42, 22); });
  EXPECT_EQ(Screen().Row(22).substr(31, 16), "[\xFAYes\xFA]  [\xFANo\xFA\xFA]");
  EXPECT_EQ(Cell(32, 22).fore, kBracket);
  EXPECT_EQ(Cell(33, 22).back, kHighlightBack);
  EXPECT_EQ(Cell(34, 22).fore, kHighlight);
  EXPECT_EQ(Cell(42, 22).back, 0);
  EXPECT_EQ(Cell(42, 22).fore, kBarText);
  EXPECT_EQ(Cell(43, 22).fore, kUpper);
  EXPECT_EQ(Screen().CursorX(), 38);  // right after the chosen Yes
}

TEST_F(YesNoLookTest, TogglingMovesTheHighlight) {
  Run(kRight + "\r", [&] { AskYesNo(true, 33, 42, 22); });
  EXPECT_EQ(Cell(34, 22).back, 0);
  EXPECT_EQ(Cell(43, 22).back, kHighlightBack);
  EXPECT_EQ(Cell(44, 22).fore, kHighlight);
  EXPECT_EQ(Cell(46, 22).back, kHighlightBack);  // both dots after No
}

// --- FilterText ---

struct FilterCase {
  const char* name;
  std::vector<std::string> words;
  char filterChar;
  std::string text, filtered;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

const FilterCase kFilterCases[] = {
    {"EveryOccurrenceAnyCase", {"DARN"}, '*', "darn it, Darn!", "**** it, ****!"},
    {"InsideWordsToo", {"DARN"}, '#', "Darnation", "####ation"},
    {"SeveralWordsInOrder", {"HECK", "DARN"}, '*', "heck darn", "**** ****"},
    {"NoMatchLeavesTheText", {"DARN"}, '*', "Harbour Net", "Harbour Net"},
    {"AMaskThatSpellsTheWordAgain", {"XX"}, 'x', "axxxb", "axxxb"},
};

class FilterTextTest : public BrowserTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTextTest, MasksTheWords) {
  const FilterCase& c = GetParam();
  session::WritableConfig().FilterWords = 1;
  session::WritableConfig().FilterChar = static_cast<std::uint8_t>(c.filterChar);
  store::StoreState& st = store::TheStore();
  for (std::size_t i = 0; i < c.words.size(); ++i) st.FilterList[i] = c.words[i];
  st.FilterListCount = static_cast<int>(c.words.size());
  std::string text = c.text;
  FilterText(text);
  EXPECT_EQ(text, c.filtered);
}

INSTANTIATE_TEST_SUITE_P(Words, FilterTextTest, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserTest, TheFilterIsOffUnlessSwitchedOn) {
  store::TheStore().FilterList[0] = "DARN";
  store::TheStore().FilterListCount = 1;
  std::string text = "darn";
  FilterText(text);
  EXPECT_EQ(text, "darn");
}

TEST_F(BrowserTest, TheAtSignMasksWithRandomSymbols) {
  session::WritableConfig().FilterWords = 1;
  session::WritableConfig().FilterChar = '@';
  store::TheStore().FilterList[0] = "DARNATION";
  store::TheStore().FilterListCount = 1;
  std::string text = "a darnation b";
  FilterText(text);
  const std::string masks = "!@#$^&*";
  ASSERT_EQ(text.size(), 13u);
  EXPECT_EQ(text.substr(0, 2), "a ");
  EXPECT_EQ(text.substr(11), " b");
  std::string masked = text.substr(2, 9);
  for (char c : masked) EXPECT_NE(masks.find(c), std::string::npos) << masked;
  EXPECT_NE(masked, std::string(9, masked[0])) << "drawn for each position";
}

// --- Text helpers ---

struct ThousandsCase {
  std::int32_t n;
  const char* text;
};

TEST(ThousandsTextTest, GroupsOfThree) {
  const ThousandsCase cases[] = {{0, "0"},           {999, "999"},
                                 {1000, "1,000"},    {1234567, "1,234,567"},
                                 {1000001, "1,000,001"}, {-999, "-999"},
                                 {-5000, "-5000"},   {2147483647, "2,147,483,647"}};
  for (const auto& c : cases) EXPECT_EQ(ThousandsText(c.n), c.text) << c.n;
}

TEST(TextHelpersTest, PadRightCutsOrPads) {
  EXPECT_EQ(PadRight("abc", 5), "abc  ");
  EXPECT_EQ(PadRight("abcdef", 4), "abcd");
  EXPECT_EQ(PadRight("abc", 0), "");
  EXPECT_EQ(RepeatChar('-', 3), "---");
  EXPECT_EQ(RepeatChar('-', -1), "");
  EXPECT_EQ(UpperCase("abc XYZ 1\x84"), "ABC XYZ 1\x84");
}

// --- File helpers ---

TEST_F(BrowserTest, FileHelpersOnRealFiles) {
  std::string big(5000, 'x');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  WriteFile("SOURCE.DAT", big);
  EXPECT_EQ(FileSizeOf(home + "source.dat"), 5000);
  EXPECT_EQ(FileSizeOf(home + "MISSING.DAT"), 0);
  CopyFile(home + "SOURCE.DAT", home + "COPY.DAT");
  WriteFile("OLD.DAT", std::string(9000, 'o'));
  CopyFile(home + "SOURCE.DAT", home + "OLD.DAT");
  for (const char* name : {"COPY.DAT", "OLD.DAT"}) {
    std::ifstream in(home + name, std::ios::binary);
    std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, big) << name;
  }
  std::filesystem::create_directory(home + "DATA");
  EXPECT_TRUE(DirExists(home + "DATA"));
  EXPECT_TRUE(DirExists(home + "data\\"));
  EXPECT_FALSE(DirExists(home + "NODIR"));
  EXPECT_FALSE(DirExists(home + "SOURCE.DAT"));
}

TEST_F(BrowserTest, CopyingAMissingFileIsARunTimeFault) {
  EXPECT_NE(testsupport::ExitCodeOf([&] { CopyFile(home + "MISSING.DAT", home + "COPY.DAT"); }), -1);
  EXPECT_EQ(platform::CurrentFault().code, 2);
}

}  // namespace
