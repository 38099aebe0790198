// Row 24's rotating messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "door/context/door_session.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/ticker.h"
#include "door/term/ticker_texts.h"
#include "platform/console.h"
#include "platform/local_keyboard.h"
#include "platform/random.h"
#include "tests/support/door_state.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::TermTest;
using namespace term;

std::vector<std::string> PlainTexts() {
  std::ifstream in(VELDRIX_TICKER_TEXTS);
  std::vector<std::string> texts;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '"') texts.push_back(line.substr(1, line.size() - 2));
  return texts;
}

TEST(TickerTextTest, UnscrambledTextsAreTheChosenOnes) {
  std::vector<std::string> plain = PlainTexts();
  ASSERT_EQ(plain.size(), 13u);
  std::string (*routines[13])() = {TickerS1, TickerS2, TickerS3, TickerS4,  TickerS5,  TickerS6, TickerS7,
                                   TickerS8, TickerS9, TickerS10, TickerS11, TickerS12, TickerS13};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(routines[i](), plain[static_cast<size_t>(i)]) << "S" << i + 1;
}

TEST(TickerTextTest, TheProgramHoldsNoPlainText) {
  std::ifstream in(testsupport::ProgramPath("veldrix"), std::ios::binary);
  if (!in) GTEST_SKIP() << "the veldrix program is not built";
  std::stringstream image;
  image << in.rdbuf();
  for (const std::string& text : PlainTexts()) {
    if (text.size() < 12) continue;  // short texts may occur by chance
    EXPECT_EQ(image.str().find(text), std::string::npos) << text;
  }
}

TEST(TickerTextTest, UnscrambleLeavesTheGeneratorInAFixedState) {
  platform::SeedRandom(12345);
  TickerS1();
  int first = platform::Random(1000);
  platform::SeedRandom(999);
  TickerS1();
  EXPECT_EQ(platform::Random(1000), first);
}

class TickerTest : public TermTest {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    TheInput().TickerMode = kTickerMainList;
    store::TheStore().LastVisit = 1000;
  }
  void AddEntries(int count, std::int32_t created) {
    store::BbsList& list = store::TheList();
    for (int i = 0; i < count; ++i) {
      auto record = std::make_unique<store::BbsRecord>();
      record->Created = created;
      list.Entries[static_cast<size_t>(++list.Count)] = std::move(record);
    }
    list.VisibleCount = list.Count;
  }
  // Unscrambling a text leaves the generator in one fixed state, so the
  // runs below start from different seeds, as the clock's reseeding does.
  void Reseeded(int i) {
    platform::SeedRandom(static_cast<std::uint32_t>(i) * 2654435761u + 17u);
    Ticker();
  }
  // Runs the ticker until it shows `kind` (at most `tries` times).
  bool RunUntil(std::uint8_t kind, int tries = 2000) {
    for (int i = 0; i < tries; ++i) {
      Reseeded(i);
      if (TheTicker().LastKind == kind) return true;
    }
    return false;
  }
  std::set<int> KindsSeen(int runs) {
    std::set<int> kinds;
    for (int i = 0; i < runs; ++i) {
      Reseeded(i);
      kinds.insert(TheTicker().LastKind);
    }
    return kinds;
  }
};

TEST_F(TickerTest, ListSizeMessage) {
  AddEntries(12, 10);
  ASSERT_TRUE(RunUntil(kKindListSize));
  EXPECT_EQ(Screen().RowText(24), std::string(23, ' ') + TickerS1() + "12 " + TickerS2());
}

TEST_F(TickerTest, SearchResults) {
  AddEntries(12, 10);
  store::TheList().SearchMode = true;
  struct Case {
    int matches;
    std::string text;
  } cases[] = {{1, "SEARCH MODE: 1 Match Found."}, {5, "SEARCH MODE: 5 Matches Found."}};
  for (const Case& c : cases) {
    store::TheList().VisibleCount = c.matches;
    TheTicker().LastKind = kKindTimeLeft;
    ASSERT_TRUE(RunUntil(kKindListSize));
    EXPECT_EQ(Screen().RowText(24), std::string(25, ' ') + c.text);
  }
}

TEST_F(TickerTest, FewMinutesLeftBlinkInLightRed) {
  session::TheSession().MinutesLeft = 3;
  ASSERT_TRUE(RunUntil(kKindTimeLeft));
  EXPECT_EQ(Screen().RowText(24), std::string(14, ' ') + TickerS3() + "3 " + TickerS4());
  testsupport::CallerCell number = Screen().At(15 + 28, 24);
  EXPECT_EQ(number.ch, '3');
  EXPECT_EQ(number.fore, 12);
  EXPECT_TRUE(number.blink);
  EXPECT_FALSE(Screen().At(14, 24).blink);
}

TEST_F(TickerTest, PlentyOfMinutesLeft) {
  session::TheSession().MinutesLeft = 45;
  ASSERT_TRUE(RunUntil(kKindTimeLeft));
  EXPECT_EQ(Screen().RowText(24), std::string(25, ' ') + TickerS5() + "45 " + TickerS6());
}

TEST_F(TickerTest, NewBoardsSinceTheLastVisit) {
  AddEntries(1, 1000);
  AddEntries(3, 10);
  ASSERT_TRUE(RunUntil(kKindNewBoards));
  EXPECT_EQ(Screen().RowText(24), std::string(16, ' ') + TickerS7());
  AddEntries(1, 1001);
  TheTicker().LastKind = kKindListSize;
  ASSERT_TRUE(RunUntil(kKindNewBoards));
  EXPECT_EQ(Screen().RowText(24), std::string(15, ' ') + "2 " + TickerS8());
}

TEST_F(TickerTest, NoNewBoardsMeansNoNewBoardsMessage) {
  AddEntries(5, 999);
  EXPECT_EQ(KindsSeen(1000).count(kKindNewBoards), 0u);
}

TEST_F(TickerTest, HintsOnlyOnTheMainList) {
  AddEntries(2, 1000);
  std::set<int> main = KindsSeen(1000);
  EXPECT_TRUE(main.count(kKindHint) && main.count(kKindArrows));
  TheInput().TickerMode = kTickerOther;
  std::set<int> other = KindsSeen(1000);
  EXPECT_FALSE(other.count(kKindHint) || other.count(kKindArrows));
  EXPECT_TRUE(other.count(kKindListSize) && other.count(kKindTimeLeft) && other.count(kKindNewBoards));
}

TEST_F(TickerTest, HintTexts) {
  ASSERT_TRUE(RunUntil(kKindHint));
  EXPECT_EQ(Screen().RowText(24), std::string(31, ' ') + TickerS10());
  store::TheList().SearchMode = true;
  TheTicker().LastKind = kKindListSize;
  ASSERT_TRUE(RunUntil(kKindHint));
  EXPECT_EQ(Screen().RowText(24), std::string(23, ' ') + TickerS9());
  ASSERT_TRUE(RunUntil(kKindArrows));
  EXPECT_EQ(Screen().RowText(24), std::string(17, ' ') + TickerS11());
}

TEST_F(TickerTest, NeverTheSameKindTwiceInARow) {
  AddEntries(3, 1000);
  session::TheSession().Baud = 2400;
  int previous = TheTicker().LastKind;
  for (int i = 0; i < 3000; ++i) {
    if (i % 2 == 0) {
      Reseeded(i);
    } else {
      Ticker();  // straight after, from whatever state the last run left
    }
    ASSERT_NE(TheTicker().LastKind, previous) << "run " << i;
    previous = TheTicker().LastKind;
  }
}

TEST_F(TickerTest, TheSlowModemRemarkOnlyAt2400) {
  session::TheSession().Baud = 9600;
  std::set<int> fast = KindsSeen(3000);
  EXPECT_EQ(fast.count(kKindSlowModem), 0u);
  EXPECT_EQ(fast.count(kKindRemark), 1u);
  session::TheSession().Baud = 2400;
  ASSERT_TRUE(RunUntil(kKindSlowModem, 5000));
  EXPECT_EQ(Screen().RowText(24), std::string(11, ' ') + TickerS13());
  ASSERT_TRUE(RunUntil(kKindRemark, 5000));
  EXPECT_EQ(Screen().RowText(24), std::string(25, ' ') + TickerS12());
}

TEST_F(TickerTest, FullScreenTasksOnlyClearTheRow) {
  TheInput().TickerMode = kTickerFullScreen;
  GotoXY(4, 24);
  SendText("old message");
  Ticker();
  EXPECT_EQ(Screen().RowText(24), "");
}

TEST_F(TickerTest, ChatBannerDuringAChat) {
  TheTicker().ChatActive = true;
  Ticker();
  EXPECT_EQ(Screen().Row(24).substr(0, ChatBanner().size()), ChatBanner());
  EXPECT_EQ(Screen().RowText(24),
            " SysOp-To-User Chat Mode..." + std::string(10, ' ') + "[Ctrl\xF9R \xFE Redraw]   [Ctrl\xF9W \xFE Wipe Window]");
}

TEST_F(TickerTest, CursorAndColoursComeBack) {
  GotoXY(5, 7);
  SetColour(14, 1);
  Ticker();
  EXPECT_EQ(platform::ConsoleWhereX(), 5);
  EXPECT_EQ(platform::ConsoleWhereY(), 7);
  EXPECT_EQ(Screen().CursorX(), 5);
  EXPECT_EQ(Screen().CursorY(), 7);
  EXPECT_EQ(TheOutput().CurrentFore, 14);
  EXPECT_EQ(TheOutput().CurrentBack, 1);
}

TEST_F(TickerTest, TheWaitLoopRunsItEverySixSeconds) {
  AddEntries(2, 10);
  TheInput().TickerMode = kTickerOther;
  line.Type("k", 7000);
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_NE(Screen().RowText(24), "");
  ClearSent();
  TheInput().TickerMode = kTickerFullScreen;
  line.Type("k", 7000);
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_EQ(Sent(), "");
}

}  // namespace

namespace {

TEST_F(TickerTest, PollingRunsTheTickerOnlyOnOtherScreens) {
  TheInput().TickerMode = kTickerOther;
  clock.Advance(7000);
  KeyWaiting();
  EXPECT_NE(Screen().RowText(24), "");
}

platform::VirtualClock* gShellClock = nullptr;

bool LongShell(unsigned char scan, unsigned char& key) {
  if (scan != 36) return false;
  gShellClock->Advance(30 * 1000);  // the sysop stays in the shell for 30 s
  key = 0;
  return true;
}

TEST_F(TickerTest, AfterALongSysopActionTheNextMessageFollowsASecondLater) {
  AddEntries(2, 10);
  TheInput().TickerMode = kTickerMainList;
  gShellClock = &clock;
  SetSysopKeyDispatcher(LongShell);
  platform::LocalKeyboardPush(std::string("\0$", 2));  // Alt-J
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(Sent(), "");
  line.Type("a", 500);
  line.Type("b", 1500);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(Screen().RowText(24), "");  // not at once after the shell...
  EXPECT_EQ(GetKey(), 'b');
  EXPECT_NE(Screen().RowText(24), "");  // ...but about a second later
}

}  // namespace
