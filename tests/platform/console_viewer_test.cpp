// The console's list of viewers: each is refreshed from the model, each
// offers its keys, and the waits for a key listen to all of them.
#include "platform/console_viewer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_wait.h"
#include "platform/local_keyboard.h"
#include "platform/wait_input.h"
#include "tests/support/test_viewer.h"

namespace {

using testsupport::TestViewer;

class ConsoleViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ConsoleReset();
    platform::LocalKeyboardReset();
  }
  void TearDown() override {
    platform::InstallClock(nullptr);
    platform::LocalKeyboardReset();
  }
};

TEST_F(ConsoleViewerTest, EveryAttachedViewerIsRefreshedOnceFromTheModel) {
  TestViewer first, second, detached;
  platform::AttachViewer(&first);
  platform::AttachViewer(&second);
  platform::AttachViewer(&second);  // attached once only
  platform::AttachViewer(&detached);
  platform::DetachViewer(&detached);
  platform::ConsoleGotoXY(3, 2);
  platform::ConsoleWriteText("Who is on");
  platform::RefreshViewers();
  for (TestViewer* viewer : {&first, &second}) {
    EXPECT_EQ(viewer->refreshes, 1);
    ASSERT_EQ(viewer->rows.size(), 25u);
    EXPECT_EQ(viewer->rows[1].substr(0, 11), "  Who is on");
  }
  EXPECT_EQ(detached.refreshes, 0);
  EXPECT_EQ(platform::ViewerKeyFds(), (std::vector<int>{first.KeyFd(), second.KeyFd()}));
}

TEST_F(ConsoleViewerTest, AKeyWaitTakesTheViewersKeysUntilTheViewerGoesAway) {
  platform::VirtualClock clock;
  platform::InstallClock(&clock);
  TestViewer viewer;
  platform::AttachViewer(&viewer);
  viewer.TypeAfterRefresh(std::string("a\0;", 3));  // "a", then F1
  EXPECT_EQ(platform::WaitLocalKey(), 'a');
  EXPECT_EQ(platform::WaitLocalKey(), 0);
  EXPECT_EQ(platform::WaitLocalKey(), 59);
  EXPECT_GE(viewer.refreshes, 1);
  viewer.Hangup();
  EXPECT_TRUE(platform::ViewerKeyFds().empty());
  EXPECT_EQ(platform::WaitLocalKey(), -1);  // no keyboard, no viewer: no key can come
}

// The wait wakes for a viewer's keys as it does for the caller's line: a
// wait of twenty seconds ends as soon as the viewer has something.
TEST_F(ConsoleViewerTest, TheInputWaitWakesForAViewersKeys) {
  TestViewer viewer;
  platform::AttachViewer(&viewer);
  viewer.Type("k");
  auto start = std::chrono::steady_clock::now();
  platform::WaitForInput(20000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  platform::SleepMs(10);  // the viewers are asked for keys at most once a millisecond (coarse clock)
  EXPECT_TRUE(platform::LocalKeyPressed());
  EXPECT_EQ(platform::LocalReadKey(), 'k');
}

}  // namespace
