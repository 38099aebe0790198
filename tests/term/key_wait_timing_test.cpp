// When the key wait does what the caller and the sysop see while nobody
// types: the ticker's steps, the status line's clock, the inactivity
// time-out and the time limit, and the escape wait. Everything is watched on
// the virtual clock, on the caller's line and the console's viewers.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/term/input.h"
#include "door/term/status_line.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_viewer.h"
#include "platform/local_keyboard.h"
#include "tests/support/door_state.h"
#include "tests/support/test_viewer.h"

namespace {

using testsupport::ExitCodeOf;
using testsupport::TermTest;
using namespace term;

// A virtual clock that lets the test look around each time the door
// sleeps: what the door has drawn by then is what the caller and the sysop
// see until it wakes.
class WatchingClock : public platform::VirtualClock {
 public:
  void SleepMs(int ms) override {
    if (watch) watch();
    VirtualClock::SleepMs(ms);
  }
  std::function<void()> watch;
};

class KeyWaitTimingTest : public TermTest {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    watching.Set(1996, 6, 1, 12, 0, 0);
    platform::InstallClock(&watching);
    StartInputClock();
  }
  void TearDown() override {
    watching.watch = nullptr;
    TermTest::TearDown();
  }
  std::int64_t Now() { return watching.MonotonicMs(); }

  WatchingClock watching;
};

// Collects the moments (ms on the clock) when `look` gave a new answer.
struct ChangeLog {
  std::string last;
  std::vector<std::int64_t> at;
  std::vector<std::string> seen;
  void Look(std::int64_t now, const std::string& value) {
    if (value == last) return;
    last = value;
    at.push_back(now);
    seen.push_back(value);
  }
};

// The status line's clock: minutes, ":" and seconds ending in column 79.
std::string ClockOf(const std::string& row) {
  std::string text = row.size() >= 79 ? row.substr(72, 7) : "";
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The clock's text `used` seconds into a 60-minute session.
std::string ClockAt(int used) {
  int minutes = 59 - used / 60, seconds = 60 - used % 60;
  if (seconds == 60) {
    ++minutes;
    seconds = 0;
  }
  return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

// A viewer that notes each refresh's status-line clock with its moment.
class ClockViewer : public testsupport::TestViewer {
 public:
  explicit ClockViewer(platform::Clock& clock) : clock_(clock) {}
  void Refresh() override {
    TestViewer::Refresh();
    // Before the wait's first redraw the row is still blank.
    if (ClockOf(rows[24]).find(':') != std::string::npos) clocks.Look(clock_.MonotonicMs(), ClockOf(rows[24]));
  }
  ChangeLog clocks;

 private:
  platform::Clock& clock_;
};

struct TickerCase {
  const char* name;
  bool local;
  bool viewer;
};
void PrintTo(const TickerCase& c, std::ostream* os) { *os << c.name; }

class TickerCadenceTest : public KeyWaitTimingTest, public ::testing::WithParamInterface<TickerCase> {};

// A caller thinking for a minute at a screen with the ticker sees a new
// message every six seconds (a step never comes early and never more than
// a tenth of a second late), with or without the sysop watching.
TEST_P(TickerCadenceTest, TheTickerStepsEverySixSeconds) {
  const TickerCase& c = GetParam();
  if (c.local) LocalCaller();
  TheInput().TickerMode = kTickerOther;
  ClockViewer viewer(watching);
  if (c.viewer) platform::AttachViewer(&viewer);
  ChangeLog ticker;
  ticker.last = platform::ConsoleRowText(24);
  watching.watch = [&] { ticker.Look(Now(), platform::ConsoleRowText(24)); };
  if (c.local) {
    // The sysop's key comes a minute later.
    watching.watch = [&] {
      ticker.Look(Now(), platform::ConsoleRowText(24));
      if (Now() >= 61 * 1000 && !platform::LocalKeyPressed()) platform::LocalKeyboardPush("k");
    };
  } else {
    line.Type("k", 61 * 1000);
  }
  EXPECT_EQ(GetKey(), 'k');
  std::string times;
  for (std::int64_t at : ticker.at) times += std::to_string(at) + " ";
  ASSERT_EQ(ticker.at.size(), 10u) << times;
  std::int64_t previous = 0;
  for (std::int64_t at : ticker.at) {
    EXPECT_GE(at - previous, 6000) << "a step at " << at << " ms";
    EXPECT_LE(at - previous, 6100) << "a step at " << at << " ms";
    previous = at;
  }
  if (!c.local) {
    EXPECT_NE(Screen().RowText(24), "");  // the caller saw it too
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, TickerCadenceTest,
                         ::testing::Values(TickerCase{"RemoteNobodyWatching", false, false},
                                           TickerCase{"RemoteWithAViewer", false, true},
                                           TickerCase{"Local", true, true}),
                         [](const ::testing::TestParamInfo<TickerCase>& info) { return info.param.name; });

struct ClockCase {
  const char* name;
  bool local;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class StatusClockTest : public KeyWaitTimingTest, public ::testing::WithParamInterface<ClockCase> {};

// The sysop watching the status line sees its clock count down second by
// second: every second shown, none before its time, each within half a
// second of it.
TEST_P(StatusClockTest, TheClockShowsEverySecondOnTime) {
  if (GetParam().local) LocalCaller();
  SetStatusLineRedraw(DrawStatusLine);
  ClockViewer viewer(watching);
  platform::AttachViewer(&viewer);
  watching.Advance(300);  // the wait starts between two seconds
  if (GetParam().local) {
    watching.watch = [&] {
      if (Now() >= 10 * 1000 + 700 && !platform::LocalKeyPressed()) platform::LocalKeyboardPush("k");
    };
  } else {
    line.Type("k", 10 * 1000 + 400);
  }
  EXPECT_EQ(GetKey(), 'k');
  ASSERT_EQ(viewer.clocks.seen.size(), 11u);
  for (int used = 0; used <= 10; ++used) {
    SCOPED_TRACE(used);
    EXPECT_EQ(viewer.clocks.seen[static_cast<size_t>(used)], ClockAt(used));
    std::int64_t due = used * 1000;
    if (used == 0) due = 300;
    EXPECT_GE(viewer.clocks.at[static_cast<size_t>(used)], due);
    EXPECT_LE(viewer.clocks.at[static_cast<size_t>(used)], due + 550);
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, StatusClockTest,
                         ::testing::Values(ClockCase{"Remote", false}, ClockCase{"Local", true}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

struct EndingCase {
  const char* name;
  int minutesLeft;
  int inactivitySeconds;
  std::int64_t dueMs;
  const char* row24;
  const char* logged;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class EndingTimeTest : public KeyWaitTimingTest, public ::testing::WithParamInterface<EndingCase> {};

// The time limit strikes during a wait at the minute it runs out, and the
// inactivity time-out at the second it runs out: both seen by the caller
// within half a second (the limit's notice keeps its own short pause).
TEST_P(EndingTimeTest, TheEndingStrikesOnTime) {
  const EndingCase& c = GetParam();
  session::WritableConfig().InactivityTimeout = static_cast<std::uint16_t>(c.inactivitySeconds);
  session::TheSession().MinutesLeft = static_cast<std::int16_t>(c.minutesLeft);
  SetStatusLineRedraw(DrawStatusLine);
  watching.Advance(700);  // the wait starts between two seconds
  MarkActivity();
  std::int64_t start = Now();
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_GE(Now() - start, c.dueMs);
  EXPECT_LE(Now() - start, c.dueMs + 550);
  EXPECT_EQ(Screen().RowText(24), c.row24);
  EXPECT_NE(LogText().find(c.logged), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTimeTest,
    ::testing::Values(EndingCase{"TimeLimit", 2, 0, 120 * 1000 - 700, " ***  Time limit exceeded!  ***",
                                 "Time limit exceeded."},
                      EndingCase{"TimeOut", 60, 45, 45 * 1000, " WARNING!  Brain Inactivity!  Returning To BBS...",
                                 "User ejected from Veldrix due to inactivity."},
                      EndingCase{"TimeOutBeforeTheLimit", 1, 20, 20 * 1000,
                                 " WARNING!  Brain Inactivity!  Returning To BBS...",
                                 "User ejected from Veldrix due to inactivity."}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// A lone ESC is the Escape key after 35 + 30 ms; a byte that follows within
// them ends the wait the moment it arrives.
TEST_F(KeyWaitTimingTest, TheEscapeWaitEndsWhenTheNextByteArrives) {
  struct Case {
    const char* name;
    std::string rest;
    std::int64_t restAfterMs;
    unsigned char want;
    std::int64_t answeredAtMs;
  } cases[] = {
      {"lone ESC", "", 0, kKeyEscape, 65},
      {"in the first wait", "[A", 20, kKeyUp, 20},
      {"in the second wait", "[B", 50, kKeyDown, 50},
      {"too late", "[A", 80, kKeyEscape, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line.Type("\x1b");
    if (!c.rest.empty()) line.Type(c.rest, c.restAfterMs);
    std::int64_t start = Now();
    EXPECT_EQ(GetKey(), c.want);
    EXPECT_EQ(Now() - start, c.answeredAtMs);
    if (c.want == kKeyEscape && !c.rest.empty()) {
      EXPECT_EQ(GetKey(), '[');
      EXPECT_EQ(GetKey(), 'A');
    }
  }
}

}  // namespace
