// The logo screen: the built-in banner in its frame with its text lines,
// or the sysop's LOGO.ANS, and the Paused prompt in both cases.
#include <gtest/gtest.h>

#include "door/browser/logo_screen.h"
#include "tests/browser/browser_fixture.h"

namespace {

using namespace browsertest;

class LogoTest : public BrowserTest {};

TEST_F(LogoTest, TheBuiltInLogoAndItsLines) {
  EXPECT_EQ(Run(" ", [] { browser::LogoScreen(); }), -1);
  EXPECT_EQ(RowText(14), std::string(25, ' ') + "An Online BBS Listing Utility.");
  EXPECT_EQ(RowText(16).substr(0, 13), std::string(12, ' ') + "S");
  EXPECT_EQ(RowText(18), std::string(25, ' ') + "Version 0.04 Wide \xE1" "eta Release");
  EXPECT_EQ(RowText(20), std::string(22, ' ') + "Press \"?\" For Help In The Main Menu.");
  EXPECT_EQ(Cell(30, 20).fore, kDigit) << "the question mark";
  EXPECT_EQ(Cell(23, 20).fore, kUpper);
  EXPECT_EQ(Occurrences(Visible(Sent()), "[        ]"), 1) << "the Paused box";
  EXPECT_EQ(Screen().CursorY(), 22) << "the prompt stands two lines below";
  EXPECT_EQ(Screen().CursorX(), 46) << "after the erased Paused box at column 36";
}

TEST_F(LogoTest, TheBannerKeepsToItsFrame) {
  Run(" ", [] { browser::LogoScreen(); });
  const std::string blocks = "\xDB\xDC\xDF\xB0\xB1\xB2";
  for (int row = 3; row <= 13; ++row) {
    std::string text = Screen().Row(row);
    std::size_t first = text.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << "row " << row;
    EXPECT_GE(first, 15u) << "row " << row;
    EXPECT_LE(text.find_last_not_of(' '), 15u + 50u) << "row " << row;
    for (std::size_t x = first; x < text.size(); ++x) {
      if (text[x] == ' ') continue;
      EXPECT_NE(blocks.find(text[x]), std::string::npos) << "row " << row << " column " << x + 1;
      int fore = Cell(static_cast<int>(x) + 1, row).fore;
      EXPECT_TRUE(fore == 11 || fore == 3 || fore == 1) << fore;
      EXPECT_EQ(Cell(static_cast<int>(x) + 1, row).back, 0);
    }
  }
  EXPECT_EQ(Screen().Row(13).find_first_not_of(" \xDF"), std::string::npos)
      << "the closing row is upper half blocks";
  EXPECT_EQ(RowText(2), "");
  // Every row after the first starts with a cursor move to column 16.
  EXPECT_EQ(Occurrences(Sent(), "\r\n\x1b[15C"), 10);
  EXPECT_NE(Sent().find("\x1b[3;16H"), std::string::npos);
}

TEST_F(LogoTest, TheSysopsLogoReplacesTheBuiltInOne) {
  WriteFile("LOGO.ANS", "\x1b[1;33mOur own board logo\r\n");
  // The cursor stands elsewhere, as after another screen: the
  // clear before the file brings it home.
  Run(" ", [] {
    term::GotoXY(40, 12);
    browser::LogoScreen();
  });
  std::string seen = Visible(Sent());
  EXPECT_NE(seen.find("Our own board logo"), std::string::npos);
  EXPECT_EQ(seen.find("An Online BBS Listing Utility."), std::string::npos);
  EXPECT_EQ(Sent().find("\x1b[3;16H"), std::string::npos);
  EXPECT_EQ(Occurrences(seen, "[        ]"), 1) << "the Paused box";
  EXPECT_EQ(RowText(1), "Our own board logo");
}

}  // namespace
