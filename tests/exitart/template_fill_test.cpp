#include "tools/exitart/template_fill.h"

#include <gtest/gtest.h>

#include <ostream>

#include "door/records/day_number.h"

namespace {

using namespace exitart;

Entries SampleEntries() {
  Entries e;
  e[0].Name = "Night Owl BBS";
  e[0].SysOp = "Ann Smith";
  e[0].Phone = "1-555-0100";
  e[0].Location = "Springfield";
  e[0].Software = "Maximus";
  e[0].Hours = "24 hours";
  e[0].Extra = "FidoNet";
  e[0].Verified = store::DayNumber(1996, 2, 29);
  e[0].Created = store::DayNumber(2000, 1, 1);
  e[0].MinBaud = 2;
  e[0].MaxBaud = 11;
  e[0].Pay = 0;
  e[1].Name = "Pay Board";
  e[1].Pay = 1;
  return e;
}

struct FillCase {
  const char* name;
  std::string tpl;
  std::string expected;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class TemplateFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(TemplateFill, GivesTheExpectedText) {
  EXPECT_EQ(FillTemplate(GetParam().tpl, SampleEntries()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateFill,
    ::testing::Values(
        FillCase{"PlainTextAndEscapesCopied", "\x1b[1;33mHello\r\n", "\x1b[1;33mHello\r\n"},
        FillCase{"InvalidPlaceholderDropsItsEndingCharacter", "50% off", "50off"},
        FillCase{"PlaceholderAbsorbsFollowingFieldLetters", "%N1Bob is here", "is here"},
        FillCase{"TailWidthAvoidsAbsorbing", "%N1.20 Bob", "Night Owl BBS        Bob"},
        FillCase{"OwnLengthWithoutTail", "[%N1]", "[Nig]"},
        FillCase{"RepeatedLettersReserveWidth", "[%NNNNNNNNNN1]", "[Night Owl BB]"},
        FillCase{"LowerCaseCodes", "[%nnnnnnnnnnnnnnnn1]", "[Night Owl BBS     ]"},
        FillCase{"WidthAndStart", "[%N1.5.3]", "[ght O]"},
        FillCase{"StartPastTheEndPads", "[%N1.3.40]", "[   ]"},
        FillCase{"WidthZeroPrintsNothing", "[%N1.0]", "[]"},
        FillCase{"PayIgnoresWidth", "[%Y1.20][%Y2][%YYYYY2.1]", "[No!][Yes][Yes]"},
        FillCase{"EveryTextField", "%S1.10|%P1.10|%L1.11|%O1.7|%H1.8|%E1.7|",
                 "Ann Smith |1-555-0100|Springfield|Maximus|24 hours|FidoNet|"},
        FillCase{"DatesAndBauds", "%V1.9 %C1.9 %M1.4 %B1.4 ", "29-Feb-96 01-Jan-00 9600 38.4 "},
        FillCase{"EmptyEntryPadsWithBlanks", "[%N7]", "[   ]"},
        FillCase{"EntryDigitZeroWritesNothing", "[%N0]", "[]"},
        FillCase{"UnknownCodeWritesNothing", "[%.1.5]", "[]"},
        FillCase{"TailWithoutFullStopIsIgnored", "[%N1B9]", "[Nig]"},
        FillCase{"NewPercentDropsUnfinishedPlaceholder", "%N1%N2 x", "Pay x"},
        FillCase{"PlaceholderAtEndOfTemplateIsDropped", "ab%N1", "ab"},
        FillCase{"LongLiteralTextSurvivesFlushes", std::string(700, 'x') + "%N2.3 y",
                 std::string(700, 'x') + "Pay y"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(TemplateFillStream, PiecesGiveTheSameTextAsOnePass) {
  Entries entries = SampleEntries();
  std::string tpl = "Call %NNNNNNNNNN1 at %P1.14 (%Y2) 50% off\r\n" + std::string(300, '-');
  TemplateFiller filler;
  std::string written;
  for (char c : tpl) {
    FillByte(filler, static_cast<unsigned char>(c), entries);
    written += filler.out;
    filler.out.clear();
    EXPECT_LE(filler.pending.size(), 201u);
  }
  FillFinish(filler);
  written += filler.out;
  EXPECT_EQ(written, FillTemplate(tpl, entries));
  EXPECT_EQ(written.substr(0, 41), "Call Night Owl BB at 1-555-0100     (Yes)");
}

// One placeholder can be as long as the template: it keeps at most 255
// characters (the first 254 and the last, so a digit that ends it still
// counts), however long it runs.
TEST(TemplateFillStream, AnEndlessPlaceholderStaysBounded) {
  Entries entries = SampleEntries();
  TemplateFiller filler;
  std::string written;
  auto feed = [&](const std::string& text) {
    for (char c : text) {
      FillByte(filler, static_cast<unsigned char>(c), entries);
      ASSERT_LE(filler.placeholder.size(), 255u);
      written += filler.out;
      filler.out.clear();
    }
  };
  feed("[%");
  feed(std::string(1000000, 'N'));
  feed("1] and [%N2.3]");
  FillFinish(filler);
  written += filler.out;
  std::string name = "Night Owl BBS";
  name.resize(255, ' ');  // the placeholder's own length, "%" included
  EXPECT_EQ(written, "[" + name + "] and [Pay]");
}

}  // namespace
