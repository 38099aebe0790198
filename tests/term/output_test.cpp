// What the caller's line carries and what both screens show for the output
// operations.
#include <gtest/gtest.h>

#include <ostream>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/termination.h"
#include "tests/support/door_state.h"
#include "tests/support/printable.h"

namespace {

using testsupport::TermTest;
using namespace term;

const std::string E = "\x1b";

enum class Op { Fore, Back, Colour };

struct ColourCase {
  int fromFore, fromBack;
  Op op;
  int fore, back;
  std::string expected;
};
void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << testsupport::Printable(c.expected) << " from " << c.fromFore << "/" << c.fromBack;
}

class ColourSequenceTest : public TermTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourSequenceTest, SendsTheShortestSequence) {
  const ColourCase& c = GetParam();
  TheOutput().CurrentFore = static_cast<std::uint8_t>(c.fromFore);
  TheOutput().CurrentBack = static_cast<std::uint8_t>(c.fromBack);
  if (c.op == Op::Fore) SetFore(c.fore);
  if (c.op == Op::Back) SetBack(c.back);
  if (c.op == Op::Colour) SetColour(c.fore, c.back);
  EXPECT_EQ(Sent(), c.expected);
  bool ignored = c.expected.empty();
  int wantFore = ignored || c.op == Op::Back ? c.fromFore : c.fore;
  int wantBack = ignored || c.op == Op::Fore ? c.fromBack : c.back;
  EXPECT_EQ(TheOutput().CurrentFore, wantFore);
  EXPECT_EQ(TheOutput().CurrentBack, wantBack);
}

INSTANTIATE_TEST_SUITE_P(
    Sgr, ColourSequenceTest,
    ::testing::Values(
        ColourCase{7, 0, Op::Fore, 15, 0, E + "[1;37m"},
        ColourCase{15, 0, Op::Fore, 3, 0, E + "[0;36m"},
        ColourCase{15, 1, Op::Fore, 6, 0, E + "[0;33;44m"},
        ColourCase{2, 0, Op::Fore, 28, 0, E + "[1;5;31m"},
        ColourCase{3, 0, Op::Fore, 7, 0, E + "[0m"},
        ColourCase{15, 4, Op::Fore, 7, 0, E + "[0;37;41m"},
        ColourCase{20, 4, Op::Fore, 7, 0, E + "[0;37;41m"},
        ColourCase{3, 4, Op::Fore, 7, 0, E + "[37m"},
        ColourCase{7, 0, Op::Fore, 7, 0, ""},
        ColourCase{7, 0, Op::Fore, 32, 0, ""},
        ColourCase{7, 0, Op::Fore, 23, 0, E + "[5;37m"},
        ColourCase{9, 0, Op::Fore, 23, 0, E + "[0;5;37m"},
        ColourCase{28, 0, Op::Fore, 23, 0, E + "[0;5;37m"},
        ColourCase{20, 0, Op::Fore, 28, 0, E + "[1;31m"},
        ColourCase{12, 0, Op::Fore, 28, 0, E + "[5;31m"},
        ColourCase{20, 0, Op::Fore, 9, 0, E + "[0;1;34m"},
        ColourCase{132, 0, Op::Fore, 14, 0, E + "[33m"},
        ColourCase{7, 0, Op::Back, 0, 4, E + "[41m"},
        ColourCase{15, 4, Op::Back, 0, 0, E + "[40m"},
        ColourCase{7, 4, Op::Back, 0, 0, E + "[0m"},
        ColourCase{7, 0, Op::Back, 0, 8, ""},
        ColourCase{132, 0, Op::Back, 0, 4, E + "[41m"},  // a blinking colour from the interpreter
        ColourCase{135, 2, Op::Back, 0, 0, E + "[40m"},
        ColourCase{7, 0, Op::Colour, 7, 0, ""},
        ColourCase{12, 3, Op::Colour, 7, 0, E + "[0m"},
        ColourCase{12, 3, Op::Colour, 9, 0, E + "[34;40m"},
        ColourCase{20, 3, Op::Colour, 9, 0, E + "[0;1;34m"},
        ColourCase{7, 0, Op::Colour, 14, 1, E + "[1;33;44m"},
        ColourCase{15, 0, Op::Colour, 2, 5, E + "[0;32;45m"},
        ColourCase{7, 0, Op::Colour, 7, 2, E + "[42m"},
        ColourCase{7, 2, Op::Colour, 14, 2, E + "[1;33m"},
        ColourCase{7, 0, Op::Colour, 33, 1, ""},
        ColourCase{7, 0, Op::Colour, 3, 9, ""}));

TEST_F(TermTest, ColoursShowOnBothScreens) {
  SetColour(14, 1);
  SendText("Hi");
  EXPECT_EQ(Screen().At(1, 1).ch, 'H');
  EXPECT_EQ(Screen().At(1, 1).fore, 14);
  EXPECT_EQ(Screen().At(1, 1).back, 1);
  EXPECT_EQ(platform::ConsoleCellAt(1, 1).ch, 'H');
  EXPECT_EQ(platform::ConsoleCellAt(1, 1).attr, 0x1E);
  SetFore(20);
  SendText("!");
  EXPECT_TRUE(Screen().At(3, 1).blink);
  EXPECT_EQ(platform::ConsoleCellAt(3, 1).attr, 0x80 | 0x14);
}

TEST_F(TermTest, GotoXYSendsRowThenColumn) {
  GotoXY(5, 12);
  EXPECT_EQ(Sent(), E + "[12;5f");
  EXPECT_EQ(platform::ConsoleWhereX(), 5);
  EXPECT_EQ(platform::ConsoleWhereY(), 12);
  ClearSent();
  GotoXY(3, 25);  // outside the local window: sent, not moved locally
  EXPECT_EQ(Sent(), E + "[25;3f");
  EXPECT_EQ(platform::ConsoleWhereY(), 12);
}

TEST_F(TermTest, ClearsAndLines) {
  SendLine("first");
  SendText("second");
  EXPECT_EQ(Screen().RowText(1), "first");
  EXPECT_EQ(Screen().RowText(2), "second");
  GotoXY(3, 2);
  ClearEol();
  EXPECT_EQ(Screen().RowText(2), "se");
  EXPECT_EQ(platform::ConsoleRowText(2).substr(0, 3), "se ");
  ClearScreen();
  EXPECT_EQ(Screen().RowText(1), "");
  EXPECT_EQ(platform::ConsoleRowText(1), std::string(80, ' '));
  EXPECT_NE(Sent().find(E + "[2J"), std::string::npos);
}

// A terminal fills the cells it clears with the current background (xterm
// and its kin do; so did ANSI.SYS): the sysop's console shows the same,
// whether the clear comes as a call or inside the door's text.
TEST_F(TermTest, ClearingTakesTheCurrentBackgroundOnBothScreens) {
  TheOutput().LocalAnsi = true;
  SetColour(15, 1);
  GotoXY(2, 22);
  ClearEol();
  EXPECT_EQ(Screen().At(40, 22).back, 1);
  EXPECT_EQ(platform::ConsoleCellAt(40, 22).attr >> 4, 1);
  SendText("\x1b[42m\x1b[5;1H\x1b[K");
  EXPECT_EQ(Screen().At(40, 5).back, 2);
  EXPECT_EQ(platform::ConsoleCellAt(40, 5).attr >> 4, 2);
  SetBack(4);
  ClearScreen();
  EXPECT_EQ(Screen().At(40, 12).back, 4);
  EXPECT_EQ(platform::ConsoleCellAt(40, 12).attr >> 4, 4);
}

TEST_F(TermTest, LocalSessionSendsNothingAndTestsNoCarrier) {
  LocalCaller();
  line.DropCarrier();
  SetColour(14, 1);
  GotoXY(2, 3);
  SendTinted("Local Only");
  ClearEol();
  SendLine("!");
  EXPECT_EQ(line.Output(), "");
  EXPECT_EQ(platform::ConsoleRowText(3).substr(1, 11), "Local Only!");
}

// With the local screen off (/V) only the presenter is missing: the
// console model follows every write as it does with the screen on, so the
// positions the door reads back from it (the log viewer's question, the
// Paused animation) are where the caller's cursor is.
TEST_F(TermTest, WithTheScreenOffTheConsoleStillFollowsTheCaller) {
  for (bool screenOff : {false, true}) {
    SCOPED_TRACE(screenOff ? "screen off" : "screen on");
    session::WritableConfig().LocalScreenOff = screenOff;
    TheOutput().LocalAnsi = true;
    ClearScreen();
    GotoXY(5, 3);
    SendLine("first line");
    SendText(E + "[1;33mcoloured" + E + "[0m");
    SendChar('\r');
    SendChar('\n');
    SetColour(14, 1);
    SendTinted("Tinted text");
    ClearEol();
    SendText(E + "[5;70H");
    SendText("near the end");
    for (int y = 1; y <= 6; ++y) EXPECT_EQ(platform::ConsoleRowText(y), Screen().Row(y)) << y;
    EXPECT_EQ(platform::ConsoleWhereX(), Screen().CursorX());
    EXPECT_EQ(platform::ConsoleWhereY(), Screen().CursorY());
    for (int x : {1, 2, 12}) {
      const auto caller = Screen().At(x, 5);
      EXPECT_EQ(platform::ConsoleCellAt(x, 5).attr, caller.back * 16 + caller.fore) << "colours at " << x;
    }
    ClearSent();
    SetColour(7, 0);
  }
}

TEST_F(TermTest, TintedTextChangesColourPerClassButNotForSpaces) {
  // Upper 15, lower 7, digit 14, punctuation 9 (the fixture's colours).
  SendTinted("A a1!");
  EXPECT_EQ(Sent(), E + "[1;37mA" + " " + E + "[0ma" + E + "[1;33m1" + E + "[34m!");
  const int want[] = {15, -1, 7, 14, 9};
  for (int x = 1; x <= 5; ++x)
    if (want[x - 1] >= 0) {
      EXPECT_EQ(Screen().At(x, 1).fore, want[x - 1]) << x;
    }
}

TEST_F(TermTest, TintedTextForAPlainCallerIsPlain) {
  PlainCaller();
  SendTinted("Plain Text 1!");
  EXPECT_EQ(Sent(), "Plain Text 1!");
}

TEST_F(TermTest, TintedTextResetsTheBackground) {
  SetColour(7, 4);
  ClearSent();
  SendTinted("a");
  EXPECT_EQ(Sent(), E + "[0ma");
}

TEST_F(TermTest, CursorMovesForAnsiAndPlainCallers) {
  CursorRight(3);
  CursorLeft(2);
  CursorRight(0);
  EXPECT_EQ(Sent(), E + "[3C" + E + "[2D" + E + "[0C");
  ClearSent();
  PlainCaller();
  CursorRight(3);
  CursorLeft(3);
  EXPECT_EQ(Sent(), "   \b\b\b");
}

TEST_F(TermTest, CursorMovesFollowOnTheLocalConsole) {
  TheOutput().LocalAnsi = true;
  platform::ConsoleGotoXY(10, 4);
  CursorRight(5);
  EXPECT_EQ(platform::ConsoleWhereX(), 15);
  CursorLeft(3);
  EXPECT_EQ(platform::ConsoleWhereX(), 12);
}

TEST_F(TermTest, HeaderDrawsTitleAndShimmeringRule) {
  ShowHeader(false);
  EXPECT_NE(Screen().RowText(1).find("ZAV BBS Lister v0.04"), std::string::npos);
  EXPECT_EQ(Screen().Row(2), std::string(80, '\xC4'));
  EXPECT_EQ(Screen().RowText(3), "");
  for (int x = 1; x <= 80; ++x) {
    int fore = Screen().At(x, 2).fore;
    EXPECT_TRUE(fore == 1 || fore == 9) << x << ": " << fore;
  }
}

TEST_F(TermTest, HeaderInSearchMode) {
  ShowHeader(true);
  EXPECT_EQ(Screen().RowText(1), std::string(22, ' ') + "SEARCH MODE - Press [ESC] to return.");
  EXPECT_EQ(Screen().Row(2), std::string(80, '\xC4'));
}

TEST_F(TermTest, RuleOnRow23WithThreeTones) {
  session::WritableConfig().ShimmerStyle = 1;
  session::WritableConfig().ColourShimmer = 3;
  bool seen[16] = {};
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    platform::SeedRandom(seed);
    ShowRule();
    EXPECT_EQ(Screen().Row(23), std::string(80, '\xC4'));
    for (int x = 1; x <= 80; ++x) seen[Screen().At(x, 23).fore] = true;
  }
  for (int c = 0; c < 16; ++c) EXPECT_EQ(seen[c], c == 3 || c == 11 || c == 8) << c;
}

TEST_F(TermTest, ShimmerChangesColourOnlyWhenItDiffers) {
  platform::SeedRandom(7);
  SendShimmer(std::string(200, '\xC4'));
  const std::string& out = Sent();
  // No two colour sequences follow one another without a character between.
  EXPECT_EQ(out.find("m" + E + "["), std::string::npos);
  EXPECT_EQ(out.find(E + "[1;34m" + std::string(1, '\xC4') + E + "[1;34m"), std::string::npos);
}

TEST_F(TermTest, LongTextIsCutAt255) {
  SendText(std::string(300, 'x'));
  EXPECT_EQ(Sent().size(), 255u);
}

TEST_F(TermTest, LostCarrierEndsTheSessionOnTheNextOutput) {
  line.DropCarrier();
  int code = testsupport::ExitCodeOf([] { SendText("gone"); });
  EXPECT_EQ(code, 0) << platform::CurrentFault().where;
  EXPECT_EQ(Sent(), "");
  EXPECT_NE(LogText().find("Lost carrier."), std::string::npos);
  std::string console;
  for (int y = 1; y <= 25; ++y) console += platform::ConsoleRowText(y);
  EXPECT_NE(console.find("Carrier dropped, returning to BBS..."), std::string::npos);
}

TEST_F(TermTest, ReadRemoteKeyTakesOneWaitingByte) {
  unsigned char c = 0;
  EXPECT_FALSE(ReadRemoteKey(c));
  line.Type("xy");
  EXPECT_TRUE(ReadRemoteKey(c));
  EXPECT_EQ(c, 'x');
  EXPECT_TRUE(ReadRemoteKey(c));
  EXPECT_EQ(c, 'y');
  EXPECT_FALSE(ReadRemoteKey(c));
}

}  // namespace

namespace {

using testsupport::TermTest;
using namespace term;

TEST_F(TermTest, RawColourSequencesMoveTheBeliefWhenInterpretedLocally) {
  TheOutput().LocalAnsi = true;
  SendText("\x1b[1;31mRed");
  EXPECT_EQ(TheOutput().CurrentFore, 12);
  EXPECT_EQ(TheOutput().LocalFore, 12);
  EXPECT_EQ(platform::ConsoleCellAt(1, 1).attr, 0x0C);
  ClearSent();
  SetFore(12);  // already shown: nothing to send
  EXPECT_EQ(Sent(), "");
  SetFore(4);
  EXPECT_EQ(Sent(), "\x1b[0;31m");
}

TEST_F(TermTest, OutputLeavesWhenTheDoorWaitsForAKey) {
  ShowHeader(false);
  SendTinted("Press a key");
  EXPECT_EQ(line.sent, "");  // buffered while the screen is drawn
  line.Type("k", 100);
  GetKey();
  EXPECT_EQ(line.queued, "");
  EXPECT_NE(line.sent.find("key"), std::string::npos);
  EXPECT_EQ(line.pushes, 1);  // the whole screen in one piece
}

}  // namespace
