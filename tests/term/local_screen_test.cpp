// The local interpreter's sequences on the sysop's console.
#include <gtest/gtest.h>

#include <ostream>

#include "door/term/local_screen.h"
#include "platform/console.h"
#include "tests/support/door_state.h"
#include "tests/support/printable.h"

namespace {

using namespace term;

const std::string E = "\x1b";

class LocalScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetAllDoorState();
    platform::ConsoleWindow(1, 1, platform::kConsoleCols, 24);
  }
  void TearDown() override { testsupport::ResetAllDoorState(); }

  void Text(const std::string& s) { InterpretText(s, fore, back); }
  void Chars(const std::string& s) {
    for (unsigned char c : s) InterpretChar(c, fore, back);
  }
  void FillRow(int y) {
    platform::ConsoleGotoXY(1, y);
    platform::ConsoleWriteText("filled");
  }
  bool RowBlank(int y) { return platform::ConsoleRowText(y) == std::string(80, ' '); }

  std::uint8_t fore = 7, back = 0;
};

struct MoveCase {
  int startX, startY;
  std::string sequence;
  int wantX, wantY;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << testsupport::Printable(c.sequence) << " from " << c.startX << "," << c.startY;
}

class InterpreterCursorTest : public LocalScreenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(InterpreterCursorTest, MovesTheCursor) {
  const MoveCase& c = GetParam();
  platform::ConsoleGotoXY(c.startX, c.startY);
  Text(c.sequence);
  EXPECT_EQ(platform::ConsoleWhereX(), c.wantX) << c.sequence.substr(1);
  EXPECT_EQ(platform::ConsoleWhereY(), c.wantY) << c.sequence.substr(1);
  EXPECT_EQ(platform::ConsoleRowText(c.wantY), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InterpreterCursorTest,
    ::testing::Values(MoveCase{1, 1, E + "[12;40H", 40, 12}, MoveCase{30, 9, E + "[H", 1, 1},
                      MoveCase{30, 9, E + "[5H", 1, 5}, MoveCase{30, 9, E + "[7;3f", 3, 7},
                      MoveCase{30, 9, E + "[;9H", 1, 1} /* the column is looked for past a one-digit row */, MoveCase{79, 3, E + "[3C", 79, 3},
                      MoveCase{10, 3, E + "[30D", 10, 3}, MoveCase{10, 3, E + "[4D", 6, 3},
                      MoveCase{10, 3, E + "[C", 11, 3}, MoveCase{10, 5, E + "[2A", 10, 3},
                      MoveCase{10, 5, E + "[5A", 10, 5}, MoveCase{10, 5, E + "[B", 10, 6},
                      MoveCase{10, 20, E + "[6B", 10, 20}, MoveCase{10, 5, E + "[12A", 10, 5}));

struct ColourCase {
  std::string sequence;
  int wantFore, wantBack;  // reported, PC colours with 128 for blink
  unsigned char wantAttr;  // on the console
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << testsupport::Printable(c.sequence); }

class InterpreterColourTest : public LocalScreenTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(InterpreterColourTest, ReportsAndShowsTheColour) {
  const ColourCase& c = GetParam();
  Text(E + "[0m" + c.sequence);
  EXPECT_EQ(fore, c.wantFore);
  EXPECT_EQ(back, c.wantBack);
  EXPECT_EQ(platform::ConsoleAttr(), c.wantAttr);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InterpreterColourTest,
    ::testing::Values(ColourCase{E + "[0;1;33m", 14, 0, 0x0E}, ColourCase{E + "[5;31m", 132, 0, 0x84},
                      ColourCase{E + "[32;44m", 2, 1, 0x12}, ColourCase{E + "[1m", 15, 0, 0x0F},
                      ColourCase{E + "[0;44m", 7, 1, 0x17}, ColourCase{E + "[1;5;36m", 139, 0, 0x8B},
                      ColourCase{E + "[31m" + E + "[1m", 12, 0, 0x0C},
                      ColourCase{E + "[1;34m" + E + "[0m", 7, 0, 0x07},
                      ColourCase{E + "[45;33m", 6, 5, 0x56}));

TEST_F(LocalScreenTest, EraseSequences) {
  FillRow(3);
  Text(E + "[J");
  EXPECT_FALSE(RowBlank(3));  // no parameter: nothing is erased
  Text(E + "[2J");
  EXPECT_TRUE(RowBlank(3));
  FillRow(3);
  Text(E + "[2m");
  EXPECT_TRUE(RowBlank(3));
  FillRow(4);
  platform::ConsoleGotoXY(3, 4);
  Text(E + "[K");
  EXPECT_EQ(platform::ConsoleRowText(4).substr(0, 4), "fi  ");
  FillRow(5);
  Text("\f");
  EXPECT_TRUE(RowBlank(5));
}

TEST_F(LocalScreenTest, TabStopsEveryEightColumns) {
  struct Case {
    int startX, wantX;
  } cases[] = {{1, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}};
  for (const Case& c : cases) {
    platform::ConsoleGotoXY(c.startX, 2);
    Text("\t");
    EXPECT_EQ(platform::ConsoleWhereX(), c.wantX) << c.startX;
  }
}

TEST_F(LocalScreenTest, SaveAndRestoreTheCursor) {
  platform::ConsoleGotoXY(7, 8);
  Text(E + "[s");
  platform::ConsoleGotoXY(1, 1);
  Text(E + "[u");
  EXPECT_EQ(platform::ConsoleWhereX(), 7);
  EXPECT_EQ(platform::ConsoleWhereY(), 8);
}

TEST_F(LocalScreenTest, AnAbandonedEscapeShowsTheEscCharacter) {
  Text(E + "(B");
  std::string row = platform::ConsoleRowText(1);
  EXPECT_EQ(row[0], '\x1b');
  EXPECT_EQ(row[1], 'B');
  EXPECT_EQ(row[2], ' ');
}

TEST_F(LocalScreenTest, CarriageReturnAbandonsASequence) {
  Text(E + "[12\r" + "ok");
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 3), "ok ");
}

TEST_F(LocalScreenTest, UnknownFinalIsShownAsText) {
  Chars(E + "[6n");
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 4), "[6n ");
  EXPECT_EQ(platform::ConsoleWhereY(), 2);
}

TEST_F(LocalScreenTest, InATextTheStatusRequestRunsOnToTheNextFinal) {
  platform::ConsoleGotoXY(1, 3);
  Text(E + "[6nAB");
  // "n" does not end the sequence here; "A" does, with the count 6 read
  // after "[", and moves nothing because six rows up would leave the
  // window: the sequence swallowed "[6nA".
  EXPECT_EQ(platform::ConsoleRowText(3).substr(0, 2), "B ");
}

TEST_F(LocalScreenTest, TextGoesInTheCurrentColour) {
  Text(E + "[1;32mGo");
  EXPECT_EQ(platform::ConsoleCellAt(1, 1).ch, 'G');
  EXPECT_EQ(platform::ConsoleCellAt(1, 1).attr, 0x0A);
}

TEST_F(LocalScreenTest, CursorShape) {
  HideCursor();
  EXPECT_FALSE(platform::TheConsole().cursorVisible);
  NormalCursor();
  EXPECT_TRUE(platform::TheConsole().cursorVisible);
}

}  // namespace
