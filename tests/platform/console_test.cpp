#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { ConsoleReset(); }
  static std::string Row(int y) {
    std::string row = ConsoleRowText(y);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }
};

TEST_F(ConsoleTest, WritesInTheCurrentColourAndHandlesControlCharacters) {
  ConsoleTextColor(14);
  ConsoleTextBackground(1);
  ConsoleWriteText("Hello\r\nab\bX\a");
  EXPECT_EQ(Row(1), "Hello");
  EXPECT_EQ(Row(2), "aX");  // backspace moves back without erasing
  EXPECT_EQ(ConsoleCellAt(1, 1).attr, 0x1E);
  EXPECT_EQ(TheConsole().bells, 1);
  EXPECT_EQ(ConsoleWhereX(), 3);
  EXPECT_EQ(ConsoleWhereY(), 2);
}

TEST_F(ConsoleTest, ForegroundAboveFifteenBlinks) {
  ConsoleTextColor(16 + 4);
  ConsoleWriteChar('x');
  EXPECT_EQ(ConsoleCellAt(1, 1).attr, 0x84);
  ConsoleTextBackground(9);  // only 0-7 exist as backgrounds
  EXPECT_EQ(ConsoleAttr(), 0x94);
}

TEST_F(ConsoleTest, WrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  ConsolePutText(1, 25, "status line", 0x70);
  ConsoleWindow(1, 1, 80, 24);
  ConsoleWriteText(std::string(80, 'a'));  // fills row 1 and wraps
  EXPECT_EQ(ConsoleWhereY(), 2);
  EXPECT_EQ(ConsoleWhereX(), 1);
  ConsoleGotoXY(1, 24);
  ConsoleWriteText("last\r\n");
  EXPECT_EQ(Row(23), "last");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(25), "status line");  // outside the window, untouched
  EXPECT_EQ(Row(1), "");              // row 1 scrolled away
}

TEST_F(ConsoleTest, GotoIsRelativeToTheWindowAndIgnoresPlacesOutsideIt) {
  ConsoleWindow(11, 6, 30, 10);
  ConsoleGotoXY(2, 3);
  EXPECT_EQ(TheConsole().cursorX, 12);
  EXPECT_EQ(TheConsole().cursorY, 8);
  ConsoleGotoXY(21, 1);  // one column past the window
  ConsoleGotoXY(1, 6);   // one row past it
  ConsoleGotoXY(0, 1);
  EXPECT_EQ(ConsoleWhereX(), 2);
  EXPECT_EQ(ConsoleWhereY(), 3);
}

TEST_F(ConsoleTest, ClearScreenAndClearToEndOfLineStayInsideTheWindow) {
  for (int y = 1; y <= 25; ++y) ConsolePutText(1, y, std::string(80, '#'), 0x07);
  ConsoleWindow(1, 1, 80, 24);
  ConsoleTextBackground(4);
  ConsoleGotoXY(10, 5);
  ConsoleClrEol();
  EXPECT_EQ(Row(5), std::string(9, '#'));
  EXPECT_EQ(ConsoleCellAt(10, 5).attr, 0x47);
  ConsoleClrScr();
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(25), std::string(80, '#'));
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(ConsoleWhereY(), 1);
}

TEST_F(ConsoleTest, SavesAndRestoresTheFourThousandByteImage) {
  ConsoleTextColor(12);
  ConsoleWriteText("saved");
  std::string image = ConsoleSaveImage();
  ASSERT_EQ(image.size(), 4000u);
  EXPECT_EQ(image.substr(0, 4), std::string("s\x0C" "a\x0C", 4));
  ConsoleClrScr();
  ConsoleRestoreImage(image);
  EXPECT_EQ(Row(1), "saved");
  EXPECT_EQ(ConsoleCellAt(1, 1).attr, 0x0C);
}

}  // namespace
