#include "tools/frame/colour_writer.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/plain_terminal.h"
#include "tools/exitart/progress.h"

namespace {

using namespace exitart;

class ColourWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ConsoleReset();
    platform::PlainTerminalReset();
    ColourWriterReset();
  }
  void TearDown() override { platform::PlainTerminalReset(); }
};

TEST_F(ColourWriterTest, EachCharacterTakesItsClassColour) {
  WriteTinted("aZ5\xE1!\xB0\xF9~ \x7F");
  const int expected[] = {15, 7, 11, 3, 9, 9, 9, 9, 9, 9};
  for (int x = 1; x <= 10; ++x)
    EXPECT_EQ(platform::ConsoleCellAt(x, 1).attr, expected[x - 1]) << "column " << x;
  EXPECT_EQ(TheColourWriter().colour, kLightGreen);
}

TEST_F(ColourWriterTest, BlankKeepsTheCurrentColourAndBarEndsTheLine) {
  WriteColoured(kLightRed, "x");
  WriteTinted(" |a");
  EXPECT_EQ(platform::ConsoleCellAt(2, 1).attr, kLightRed);
  EXPECT_EQ(platform::ConsoleCellAt(1, 2).ch, 'a');
  EXPECT_EQ(platform::ConsoleCellAt(2, 1).ch, ' ');
  WriteTinted(" ");
  EXPECT_EQ(platform::ConsoleCellAt(2, 2).attr, kLightGreen);  // the colour left by the last text
}

TEST_F(ColourWriterTest, PercentStaysAtTheCursor) {
  WriteTinted("Working...");
  ShowPercent(7, kLightGreen);
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 14), "Working...  7%");
  EXPECT_EQ(platform::ConsoleCellAt(13, 1).attr, kLightGreen);
  EXPECT_EQ(platform::ConsoleWhereX(), 11);
  ShowPercent(100, kLightCyan);
  EXPECT_EQ(platform::ConsoleRowText(1).substr(10, 4), "100%");
}

TEST_F(ColourWriterTest, TerminalGetsAnsiColoursAndUtf8) {
  std::string echoed;
  platform::PlainTerminalStart();
  platform::ThePlainTerminal().out = [&](const std::string& bytes) { echoed += bytes; };
  WriteTinted("ab\xE1|");
  platform::PlainTerminalStop();
  // A colour is announced only when it changes; the beta sign comes as UTF-8.
  EXPECT_EQ(echoed, "\x1b[0;97;49mab\x1b[0;36;49m\xC3\x9F\r\n\x1b[0m");
}

}  // namespace
