// The test terminal itself: it must show what a caller's BBS terminal shows.
#include "tests/support/caller_screen.h"

#include <gtest/gtest.h>

namespace {

// An xterm-class terminal clears on ESC[2J but leaves the cursor alone: the
// door has to home it itself.
TEST(CallerScreen, ClearingTheScreenKeepsTheCursorAsAnXtermClassTerminalDoes) {
  testsupport::CallerScreen screen;
  screen.Feed("old text\x1b[12;40H\x1b[2Jtitle");
  EXPECT_EQ(screen.RowText(1), "");
  EXPECT_EQ(screen.Row(12).substr(39, 5), "title");
  screen.Feed("\x1b[2J\x1b[Hhome");
  EXPECT_EQ(screen.RowText(1), "home");
  EXPECT_EQ(screen.RowText(12), "");
}

TEST(CallerScreen, ShowsCp437GraphicsAndPcColours) {
  testsupport::CallerScreen screen;
  screen.Feed("\x1b[1;33m\xC4\xDB\x1b[0;44m x");
  EXPECT_EQ(screen.Row(1).substr(0, 4), "\xC4\xDB x");
  EXPECT_EQ(screen.At(1, 1).fore, 14);
  EXPECT_EQ(screen.At(4, 1).back, 1);
}

}  // namespace
