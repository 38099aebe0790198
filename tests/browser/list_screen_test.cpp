// The main list screen as the caller sees it: the frame, the headings and
// rows the template makes, the marks of new entries and advertisements,
// the search highlight and the menu bar.
#include <gtest/gtest.h>

#include <ostream>

#include "door/browser/list_screen.h"
#include "door/browser/list_template.h"
#include "door/browser/text_helpers.h"
#include "platform/console.h"
#include "platform/random.h"
#include "tests/browser/browser_fixture.h"

namespace {

using namespace browsertest;
using browser::RepeatChar;

const std::string kRule = RepeatChar('\xC4', 80);

class ListScreenTest : public BrowserTest {};

TEST_F(ListScreenTest, TheMainScreenAfterStartUp) {
  MakeList(20);
  EXPECT_EQ(Browse(""), 0);
  EXPECT_EQ(RowText(1), " ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards");
  EXPECT_EQ(Screen().Row(2), kRule);
  EXPECT_EQ(RowText(3), " No.   BBS Name                  Phone Number   Location");
  EXPECT_EQ(RowText(4), RepeatChar('\xC4', 5) + "  " + RepeatChar('\xC4', 25) + " " +
                            RepeatChar('\xC4', 14) + " " + RepeatChar('\xC4', 18));
  EXPECT_EQ(RowText(5), " 001   Board 01                  555-0101       Town 1");
  EXPECT_EQ(RowText(20), " 016   Board 16                  555-0116       Town 16");
  EXPECT_EQ(Screen().Row(21), kRule);
  EXPECT_EQ(RowText(22),
            " [\xFAView BBS\xFA]  [\xFA" "Download\xFA]  [\xFA" "Add\xFA]  [\xFANext\xFA]  "
            "[\xFAPrev\xFA]  [\xFASearch\xFA]   [\xFAQuit\xFA]");
  EXPECT_EQ(Screen().Row(23), kRule);
  EXPECT_NE(RowText(24), "") << "the ticker's first message";
  EXPECT_EQ(MarkedLine(), 1);
  EXPECT_TRUE(ItemMarked(1));
  EXPECT_TRUE(ItemDimmed(5)) << "Prev on the first page";
  EXPECT_FALSE(ItemDimmed(4));
  EXPECT_FALSE(ItemDimmed(3));
  for (int row : {1, 3, 5, 20, 22}) {
    EXPECT_EQ(platform::ConsoleRowText(row), Screen().Row(row)) << "the sysop sees row " << row;
  }
}

TEST_F(ListScreenTest, MarkerAndMenuColours) {
  MakeList(3);
  Browse("");
  EXPECT_EQ(Cell(2, 5).fore, kHighlight);
  EXPECT_EQ(Cell(5, 5).back, kHighlightBack);
  EXPECT_EQ(Cell(6, 5).back, 0) << "the marker covers five columns";
  EXPECT_EQ(Cell(2, 6).fore, kDigit);
  EXPECT_EQ(Cell(2, 6).back, 0);
  EXPECT_EQ(Cell(3, 22).fore, kBarText);
  EXPECT_EQ(Cell(3, 22).back, kHighlightBack);
  EXPECT_EQ(Cell(4, 22).fore, kHighlight);
  EXPECT_EQ(Cell(2, 22).fore, kBracket);
  EXPECT_EQ(Cell(18, 22).fore, kUpper) << "Download tinted";
  EXPECT_EQ(Cell(41, 22).fore, kDim) << "Next: a single page";
  RowText(7);
  EXPECT_EQ(RowText(8), "") << "rows past the list stay empty";
}

TEST_F(ListScreenTest, NewEntriesAndAdvertisementsAreMarked) {
  MakeList(3);
  Entry(2).Created = today - 10;  // on the previous visit's day: new
  Entry(3).AdId = 0x1234;
  Browse(kDown + kDown);
  EXPECT_EQ(Screen().Row(6).substr(0, 7), "\xAF" "002" "\xAE  ");
  EXPECT_EQ(Cell(1, 6).fore, kOther);
  EXPECT_EQ(Cell(2, 6).fore, kDigit);
  EXPECT_EQ(Screen().Row(7).substr(0, 7), " 003  \xF8");
  EXPECT_EQ(Cell(7, 7).fore, kOther);
  EXPECT_EQ(Screen().Row(5).substr(0, 7), " 001   ");
  EXPECT_EQ(MarkedLine(), 3);
  EXPECT_EQ(Cell(1, 6).back, 0) << "the marker left line 2 in its plain look";
}

TEST_F(ListScreenTest, TheMarkerOnANewLine) {
  MakeList(2);
  Entry(1).Created = today;
  Browse("");
  EXPECT_EQ(Screen().Row(5).substr(0, 5), "\xAF" "001" "\xAE");
  EXPECT_EQ(Cell(1, 5).fore, kBarText);
  EXPECT_EQ(Cell(1, 5).back, kHighlightBack);
  EXPECT_EQ(Cell(2, 5).fore, kHighlight);
}

struct TemplateCase {
  const char* name;
  std::string listTemplate;
  int phoneWidth;
  std::string headings;   // row 3 from column 8
  std::string firstRow;   // row 5 from column 8
  std::string underline;  // row 4 from column 8, "-" for a line character
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

std::string Dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

const TemplateCase kTemplates[] = {
    {"NameOnly", "%N", 14, "BBS Name", "Board 01", Dashes(25)},
    {"EveryCode", "%M %B %Y %C", 14, "Min. Baud Pay Created", "2400 19.2 No! 02-May-96",
     Dashes(4) + " " + Dashes(4) + " " + Dashes(3) + " " + Dashes(9)},
    {"SysopHoursSoftwareExtra", "%S|%H|%O|%E", 14,
     "BBS SysOp            Hours Open   Software     Extra", "Ann Sysop            24 Hours",
     Dashes(20) + " " + Dashes(12) + " " + Dashes(12) + " " + Dashes(12)},
    {"UnknownCodesWriteNothing", "%X%N", 14, "BBS Name", "Board 01", Dashes(25)},
    {"ColourCodesWriteNothingInTheHeadings", "@E%N@0 %V", 14,
     "BBS Name                  Verified", "Board 01                  02-May-96",
     Dashes(25) + " " + Dashes(9)},
    {"PhoneWidthMovesTheLocation", "%P%L", 12, "Phone NumberLocation", "555-0101    Town 1",
     Dashes(32)},
};

class TemplateTest : public BrowserTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateTest, HeadingsAndRows) {
  const TemplateCase& c = GetParam();
  MakeList(1);
  Entry(1).SysOp = "Ann Sysop";
  Entry(1).Hours = "24 Hours";
  session::WritableConfig().ListTemplate = c.listTemplate;
  session::WritableConfig().ExtraFieldLabel = "Extra";
  store::TheStore().PhoneWidth = c.phoneWidth;
  Browse("");
  EXPECT_EQ(RowText(3).substr(7), c.headings);
  EXPECT_EQ(RowText(5).substr(7), c.firstRow);
  std::string underline = c.underline;
  for (char& ch : underline) ch = ch == '-' ? '\xC4' : ch;
  EXPECT_EQ(RowText(4), RepeatChar('\xC4', 5) + "  " + underline);
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateTest, ::testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

// A template wider than the screen is cut at column 80: no row wraps onto
// the next, and paging leaves the rule on row 21 alone.
TEST_F(ListScreenTest, ATemplateWiderThanTheScreenIsCutAtColumn80) {
  MakeList(40);
  for (int n = 1; n <= 40; ++n) Entry(n).SysOp = "Sysop Of Board " + std::to_string(n);
  session::WritableConfig().ListTemplate = "%N %S %P %L %O %H";  // 106 columns from column 8
  store::TheStore().PhoneWidth = 14;
  EXPECT_EQ(Browse("N"), 0);
  const std::string headings =
      " No.   BBS Name                  BBS SysOp            Phone Number   Location          ";
  EXPECT_EQ(Screen().Row(3), headings.substr(0, 80));
  EXPECT_EQ(Screen().Row(4).substr(54), RepeatChar('\xC4', 14) + " " + RepeatChar('\xC4', 11));
  for (int row = 5; row <= 20; ++row) {
    std::string number = std::to_string(16 + row - 4);
    EXPECT_EQ(Screen().Row(row).substr(0, 62),
              " 0" + number + "   Board " + number + "                  Sysop Of Board " + number +
                  "    555-01" + number)
        << row;
  }
  EXPECT_EQ(Screen().Row(21), kRule);
  EXPECT_EQ(platform::ConsoleRowText(21), kRule) << "the sysop's screen too";
}

// Row 4 is the number column's shimmer and then one shimmer per field,
// each starting from the shimmer colour, with plain blanks between them.
TEST_F(ListScreenTest, EachUnderlineIsAShimmerOfItsOwn) {
  session::WritableConfig().ListTemplate = "%N %P";
  store::TheStore().PhoneWidth = 12;
  for (int style : {0, 1}) {
    session::WritableConfig().ShimmerStyle = static_cast<std::uint8_t>(style);
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
      term::SetColour(7, 0);
      platform::SeedRandom(seed);
      ClearSent();
      browser::SendUnderlines();
      const std::string drawn = Sent();
      term::SetColour(7, 0);
      platform::SeedRandom(seed);
      ClearSent();
      term::SendShimmer(RepeatChar('\xC4', 5) + "  ");
      term::SendShimmer(RepeatChar('\xC4', 25));
      term::SendText(" ");
      term::SendShimmer(RepeatChar('\xC4', 12));
      EXPECT_EQ(drawn, Sent()) << "style " << style << ", seed " << seed;
    }
  }
}

TEST_F(ListScreenTest, TheTemplateColourOrTint) {
  MakeList(1);
  session::WritableConfig().ListTemplate = "@E%N @0%P";
  Browse("");
  EXPECT_EQ(Cell(8, 5).fore, 14) << "template colour E";
  EXPECT_EQ(Cell(9, 5).fore, 14);
  EXPECT_EQ(Cell(34, 5).fore, kDigit) << "tinted after @0";
  EXPECT_EQ(Cell(37, 5).fore, kPunct) << "the hyphen";
}

TEST_F(ListScreenTest, TheSearchStringIsHighlightedInEligibleFields) {
  MakeList(3);
  Entry(1).Name = "Harbour Net BBS";
  Entry(1).Phone = "NET-5550";
  Entry(3).Name = "Netherworld";
  store::BbsList& list = store::TheList();
  list.SearchMode = true;
  list.VisibleCount = 2;
  list.View[1] = 1;
  list.View[2] = 3;
  store::TheStore().SearchText = "NET";
  store::TheStore().SearchFields = 1;  // names only
  Browse("");
  EXPECT_EQ(RowText(1), std::string(22, ' ') + "SEARCH MODE - Press [ESC] to return.");
  EXPECT_EQ(RowText(5).substr(0, 31), " 001   Harbour NET BBS         ");
  EXPECT_EQ(Cell(16, 5).fore, kMatch);
  EXPECT_EQ(Cell(18, 5).fore, kMatch);
  EXPECT_EQ(Cell(20, 5).fore, kUpper) << "the rest tinted again";
  EXPECT_EQ(Cell(14, 5).fore, kLower);
  EXPECT_EQ(RowText(5).substr(33, 8), "NET-5550") << "phone not eligible";
  EXPECT_EQ(Cell(34, 5).fore, kUpper);
  EXPECT_EQ(RowText(6).substr(0, 18), " 002   NETherworld");
  EXPECT_EQ(Cell(8, 6).fore, kMatch);
  EXPECT_EQ(RowText(22).substr(72, 6), "\xFAStop\xFA");
}

TEST_F(ListScreenTest, ADateSearchHighlightsNothing) {
  MakeList(1);
  store::TheList().SearchMode = true;
  store::TheStore().SearchText = "BOARD";
  store::TheStore().DaysBack = 30;
  Browse("");
  EXPECT_EQ(Cell(8, 5).fore, kUpper);
  EXPECT_EQ(Cell(9, 5).fore, kLower);
}

}  // namespace
