// The line-input field: editing sequences, word wrap carries, the endings
// and the looks of the field while edited and at rest.
#include <gtest/gtest.h>

#include <ostream>

#include "door/browser/edit_field.h"
#include "door/term/input.h"
#include "tests/browser/browser_fixture.h"

namespace {

using browser::EditField;
using browser::FieldEnd;
using browser::FieldResult;
using browser::FieldSpec;
using namespace browsertest;

struct EditCase {
  const char* name;
  std::string initial;
  FieldSpec field;
  std::string keys;
  std::string text;  // after the field ended
  FieldEnd end;      // what ended it
  std::string carry = "";
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

constexpr FieldEnd kEnterEnd = FieldEnd::kEnter;

const FieldSpec kPlain{.maxLen = 10, .col = 5, .row = 10};
const FieldSpec kProper{.maxLen = 25, .col = 5, .row = 10, .proper = true, .dots = true};
const FieldSpec kWrap{.maxLen = 10, .wrap = true, .col = 5, .row = 10};
const FieldSpec kDigits{.maxLen = 3, .col = 29, .row = 22, .digits = true};
const FieldSpec kUpEnds{.maxLen = 10, .col = 5, .row = 10, .upEnds = true};
const FieldSpec kPath{.maxLen = 32, .col = 5, .row = 10, .path = true};

const EditCase kEditCases[] = {
    {"ProperCaseOnFinish", "", kProper, "the cat\r", "The Cat", kEnterEnd},
    {"LeadingSpaceAndPunctuationIgnored", "", kPlain, " .,abc\r", "abc", kEnterEnd},
    {"BackslashAcceptedFirst", "", kPlain, "\\x\r", "\\x", kEnterEnd},
    {"InsertsAtTheCursor", "", kPlain, "ac" + kLeft + "b\r", "abc", kEnterEnd},
    {"HomeThenTypeInsertsInFront", "bc", kPlain, kHome + "a\r", "abc", kEnterEnd},
    {"BackspaceRemovesBeforeTheCursor", "abcd", kPlain, kLeft + kBackspace + "\r", "abd",
     kEnterEnd},
    {"BackspaceAtTheEnd", "abcd", kPlain, kBackspace + kBackspace + "\r", "ab", kEnterEnd},
    {"BackspaceInAFullFieldTakesTheLastCharacter", "abcdefghij", kPlain, kBackspace + "\r",
     "abcdefghi", kEnterEnd},
    {"BackspaceAtTheStartDoesNothing", "abc", kPlain, kHome + kBackspace + "\r", "abc", kEnterEnd},
    {"DeleteTakesTheCharacterUnderTheCursor", "abcd", kPlain, kHome + kDelete + "\r", "bcd",
     kEnterEnd},
    // Many terminals send DEL for their Backspace key: with nothing under
    // the cursor it erases the character before it.
    {"DeleteAfterTheEndErasesTheCharacterBefore", "abcd", kPlain, kDelete + kDelete + "\r", "ab",
     kEnterEnd},
    {"DeleteOnTheFirstColumnOfAnEmptyFieldDoesNothing", "", kPlain, kDelete + "a\r", "a",
     kEnterEnd},
    {"EndGoesAfterTheText", "abc", kPlain, kHome + kEnd + "d\r", "abcd", kEnterEnd},
    {"RightStopsAfterTheText", "ab", kPlain, kHome + kRight + kRight + kRight + "c\r", "abc",
     kEnterEnd},
    {"TypingInAFullFieldReplacesTheLastCharacter", "abcdefghij", kPlain, "Z\r", "abcdefghiZ",
     kEnterEnd},
    {"InsertingPushesTheTailOut", "abcdefghij", kPlain, kHome + "Z\r", "Zabcdefghi", kEnterEnd},
    {"TrailingSpacesStripped", "", kPlain, "ab   \r", "ab", kEnterEnd},
    {"DigitsOnly", "", kDigits, "1a2-3\r", "123", kEnterEnd},
    {"DownEnds", "", kPlain, "ab" + kDown, "ab", FieldEnd::kDown},
    {"UpIsIgnoredUnlessItEnds", "", kPlain, "ab" + kUp + "c\r", "abc", kEnterEnd},
    {"UpEnds", "", kUpEnds, "ab" + kUp, "ab", FieldEnd::kUp},
    {"EscapeEnds", "", kPlain, "ab" + kEscape, "ab", FieldEnd::kEscape},
    {"RedrawRequestEndsAtOnce", "", kProper, "ab " + kRedraw, "ab", FieldEnd::kRedraw},
    {"WrapCarriesTheUnfinishedWord", "", kWrap, "hello worl", "hello", kEnterEnd, "worl"},
    {"WrapOnABreakCarriesNothing", "", kWrap, "hello wor ", "hello wor", kEnterEnd},
    {"WrapAfterAHyphen", "", kWrap, "well-known", "well-", kEnterEnd, "known"},
    {"OneLongWordStays", "", kWrap, "abcdefghij", "abcdefghij", kEnterEnd},
    // An old record may hold more than the field takes: passed over, the
    // text comes back whole (and as it was cased); changed, it is cut.
    {"AnUntouchedTextComesBackWhole", "abcdefghijkl", kPlain, "\r", "abcdefghijkl", kEnterEnd},
    {"AnUntouchedTextKeepsItsCase", "the cat", kProper, kLeft + kRight + "\r", "the cat",
     kEnterEnd},
    {"ATooLongTextIsCutOnceChanged", "abcdefghijkl", kPlain, kBackspace + "\r", "abcdefghi",
     kEnterEnd},
    {"AnUntouchedTextComesBackWholeFromARedraw", "abcdefghijkl", kPlain, kRedraw, "abcdefghijkl",
     FieldEnd::kRedraw},
    // "/" starts a Linux path; elsewhere it is punctuation like any other.
    {"SlashRefusedFirstInATextField", "", kPlain, "/ab\r", "ab", kEnterEnd},
    {"SlashAcceptedFirstInAPathField", "", kPath, "/tmp\r", "/tmp", kEnterEnd},
    {"SlashAcceptedLaterInATextField", "", kPlain, "a/b\r", "a/b", kEnterEnd},
};

class EditFieldTest : public BrowserTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditFieldTest, EditsAndEnds) {
  const EditCase& c = GetParam();
  std::string text = c.initial;
  FieldResult result{FieldEnd::kNo, "unset"};
  EXPECT_EQ(Run(c.keys, [&] { result = EditField(text, c.field); }), -1);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(result.end, c.end);
  EXPECT_EQ(result.carry, c.carry);
  EXPECT_FALSE(line.InputPending()) << "keys left over";
}

INSTANTIATE_TEST_SUITE_P(Sequences, EditFieldTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FieldLookTest : public BrowserTest {};

TEST_F(FieldLookTest, AnEmptyFieldIsShadedOnTheFieldColour) {
  std::string text;
  Run(kRedraw, [&] { EditField(text, kProper); });
  EXPECT_EQ(RowText(10), "    " + std::string(25, '\xB0'));
  EXPECT_EQ(Cell(5, 10).back, kFieldBack);
  EXPECT_EQ(Cell(5, 10).fore, kFieldBack + 8);
  EXPECT_EQ(Screen().CursorX(), 5);
  EXPECT_EQ(Screen().CursorY(), 10);
}

TEST_F(FieldLookTest, AFinishedFieldRestsTintedWithDots) {
  std::string text;
  Run("the cat\r", [&] { EditField(text, kProper); });
  EXPECT_EQ(RowText(10), "    The Cat" + std::string(18, '\xFA'));
  EXPECT_EQ(Cell(5, 10).fore, kUpper);
  EXPECT_EQ(Cell(6, 10).fore, kLower);
  EXPECT_EQ(Cell(5, 10).back, 0);
  EXPECT_EQ(Cell(12, 10).fore, kDim);
  EXPECT_EQ(Cell(12, 10).back, 0);
}

TEST_F(FieldLookTest, WithoutDotsTheRestIsBlank) {
  std::string text = "abc";
  Run("\r", [&] { EditField(text, kPlain); });
  EXPECT_EQ(Screen().Row(10).substr(4, 10), "abc       ");
}

TEST_F(FieldLookTest, EditingShowsTheTextAsItChanges) {
  std::string text = "abcd";
  Run(kLeft + kLeft + kBackspace + "X" + kRedraw, [&] { EditField(text, kPlain); });
  EXPECT_EQ(text, "aXcd");
  EXPECT_EQ(Screen().Row(10).substr(4, 10), "aXcd" + std::string(6, '\xB0'));
  EXPECT_EQ(Screen().CursorX(), 7);  // on the "c"
}

TEST_F(FieldLookTest, BackspaceInsideTheTextSendsABackspace) {
  std::string text = "abcd";
  Run(kLeft + kLeft + kBackspace + kRedraw, [&] { EditField(text, kPlain); });
  EXPECT_EQ(text, "acd");
  // The cursor steps back with the backspace byte, then the tail is
  // reprinted from there.
  EXPECT_NE(Sent().find("\bcd"), std::string::npos);
  EXPECT_EQ(Screen().Row(10).substr(4, 10), "acd" + std::string(7, '\xB0'));
  EXPECT_EQ(Screen().CursorX(), 6);  // on the "c"
}

// The field stands in a box that shows the stored text, which may reach
// past the field's length: at rest the box shows what will be saved.
struct OverlongLookCase {
  const char* name;
  std::string keys;
  std::string shown;  // columns 5..16 of the row
};
void PrintTo(const OverlongLookCase& c, std::ostream* os) { *os << c.name; }

const OverlongLookCase kOverlongLookCases[] = {
    {"UntouchedItStaysWhole", "\r", "abcdefghijkl"},
    {"ChangedTheOldTailGoes", kBackspace + "\r", "abcdefghi   "},
    {"ChangedWithDotsTheTailIsDotted", kBackspace + "\r", "abcdefghi\xFA\xFA\xFA"},
};

class OverlongLookTest : public BrowserTest,
                         public ::testing::WithParamInterface<OverlongLookCase> {};

TEST_P(OverlongLookTest, TheRestingFieldShowsWhatWillBeSaved) {
  const OverlongLookCase& c = GetParam();
  FieldSpec spec = kPlain;
  spec.dots = c.shown.back() == '\xFA';
  std::string text = "abcdefghijkl";
  Run(c.keys, [&] {
    term::GotoXY(5, 10);
    term::SendText(text);  // the box as the entry display drew it
    EditField(text, spec);
  });
  EXPECT_EQ(Screen().Row(10).substr(4, 12), c.shown);
  EXPECT_EQ(text, c.shown.substr(0, c.keys == "\r" ? 12 : 9));
}

INSTANTIATE_TEST_SUITE_P(Overlong, OverlongLookTest, ::testing::ValuesIn(kOverlongLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldLookTest, BackspaceInAFullFieldKeepsTheCursorOnTheLastColumn) {
  std::string text = "abcdefghij";
  Run(kBackspace + kRedraw, [&] { EditField(text, kPlain); });
  EXPECT_EQ(Screen().Row(10).substr(4, 10), "abcdefghi\xB0");
  EXPECT_EQ(Screen().CursorX(), 14);
}

TEST_F(FieldLookTest, TheFilterMasksTheFinishedText) {
  session::WritableConfig().FilterWords = 1;
  session::WritableConfig().FilterChar = '*';
  store::TheStore().FilterList[0] = "DARN";
  store::TheStore().FilterListCount = 1;
  std::string text;
  Run("oh darn\r", [&] { EditField(text, kPlain); });
  EXPECT_EQ(text, "oh ****");
  EXPECT_EQ(Screen().Row(10).substr(4, 7), "oh ****");
}

}  // namespace
