// Keys from the caller's line and the local keyboard, and the endings the
// wait loop enforces.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/term/input.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_viewer.h"
#include "platform/local_keyboard.h"
#include "tests/support/door_state.h"
#include "tests/support/printable.h"
#include "tests/support/test_viewer.h"

namespace {

using testsupport::ExitCodeOf;
using testsupport::TermTest;
using namespace term;

struct RemoteKeyCase {
  std::string first;       // arrives at once
  std::string rest;        // arrives restDelayMs later
  int restDelayMs;
  unsigned char want;
};
void PrintTo(const RemoteKeyCase& c, std::ostream* os) {
  *os << testsupport::Printable(c.first) << " then " << testsupport::Printable(c.rest);
}

class RemoteKeyTest : public TermTest, public ::testing::WithParamInterface<RemoteKeyCase> {};

TEST_P(RemoteKeyTest, TranslatesTheCallersKeys) {
  const RemoteKeyCase& c = GetParam();
  line.Type(c.first);
  if (!c.rest.empty()) line.Type(c.rest, c.restDelayMs);
  EXPECT_EQ(GetKey(), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RemoteKeyTest,
    ::testing::Values(RemoteKeyCase{"\x1b[A", "", 0, kKeyUp}, RemoteKeyCase{"\x1b[B", "", 0, kKeyDown},
                      RemoteKeyCase{"\x1b[C", "", 0, kKeyRight}, RemoteKeyCase{"\x1b[D", "", 0, kKeyLeft},
                      RemoteKeyCase{"\x1b[H", "", 0, kKeyHome}, RemoteKeyCase{"\x1b[K", "", 0, kKeyEnd},
                      RemoteKeyCase{"\x1b[1A", "", 0, kKeyUp},
                      // Home, End and Delete of xterm-class terminals.
                      RemoteKeyCase{"\x1b[1~", "", 0, kKeyHome}, RemoteKeyCase{"\x1b[7~", "", 0, kKeyHome},
                      RemoteKeyCase{"\x1b[4~", "", 0, kKeyEnd}, RemoteKeyCase{"\x1b[8~", "", 0, kKeyEnd},
                      RemoteKeyCase{"\x1b[F", "", 0, kKeyEnd}, RemoteKeyCase{"\x1bOH", "", 0, kKeyHome},
                      RemoteKeyCase{"\x1bOF", "", 0, kKeyEnd}, RemoteKeyCase{"\x1b[3~", "", 0, kKeyDelete},
                      RemoteKeyCase{"\x1b[4", "~", 20, kKeyEnd},
                      // PgUp and PgDn as xterm-class and ANSI-BBS terminals
                      // send them, with or without a modifier; F1 as xterm,
                      // VT220-style keyboards and the Linux console do.
                      RemoteKeyCase{"\x1b[5~", "", 0, kKeyPageUp}, RemoteKeyCase{"\x1b[6~", "", 0, kKeyPageDown},
                      RemoteKeyCase{"\x1b[5;2~", "", 0, kKeyPageUp}, RemoteKeyCase{"\x1b[V", "", 0, kKeyPageUp},
                      RemoteKeyCase{"\x1b[U", "", 0, kKeyPageDown}, RemoteKeyCase{"\x1bOP", "", 0, kKeyHelp},
                      RemoteKeyCase{"\x1b[11~", "", 0, kKeyHelp}, RemoteKeyCase{"\x1b[[A", "", 0, kKeyHelp},
                      RemoteKeyCase{"\x1b[1;2P", "", 0, kKeyHelp},
                      RemoteKeyCase{"\x1b", "", 0, kKeyEscape},
                      RemoteKeyCase{"\x1b", "[A", 50, kKeyUp},    // within the two waits
                      RemoteKeyCase{"\x1b", "[A", 80, kKeyEscape},  // too late
                      // A byte-paced link: the key counts while it completes
                      // within the 35 + 30 ms of the Escape wait.
                      RemoteKeyCase{"\x1b[1", "A", 10, kKeyUp},
                      RemoteKeyCase{"\x1b[2", "B", 60, kKeyDown},
                      RemoteKeyCase{"\x1b[1", "A", 80, kKeyEscape},
                      RemoteKeyCase{"\x7f", "", 0, kKeyDelete}, RemoteKeyCase{"\x03", "", 0, kKeyRedraw},
                      RemoteKeyCase{"\x01\x0ex", "", 0, 'x'}, RemoteKeyCase{"q", "", 0, 'q'}));

// A sequence is taken to its last byte, known or not, and an unfinished
// one gives up at the end of the escape wait: the key typed after it is
// read as itself.
struct SequenceThenKeyCase {
  const char* name;
  std::string first;
  std::string later;  // arrives 200 ms later
  std::string want;   // the keys GetKey delivers, in order
};
void PrintTo(const SequenceThenKeyCase& c, std::ostream* os) {
  *os << testsupport::Printable(c.first) << " then " << testsupport::Printable(c.later);
}

class SequenceThenKeyTest : public TermTest, public ::testing::WithParamInterface<SequenceThenKeyCase> {};

TEST_P(SequenceThenKeyTest, TheNextKeyIsTheOneTypedAfter) {
  const SequenceThenKeyCase& c = GetParam();
  line.Type(c.first);
  line.Type(c.later, 200);
  std::string got;
  for (std::size_t i = 0; i < c.want.size(); ++i) got += static_cast<char>(GetKey());
  EXPECT_EQ(got, c.want);
  EXPECT_FALSE(line.InputPending()) << "keys left over";
}

// A complete sequence the door does not know is no key at all (read as
// Escape it asked to leave the door); one cut short is still Escape.
const SequenceThenKeyCase kSequenceThenKeyCases[] = {
    {"F5IsNoKey", "\x1b[15~", "q", "q"},
    {"InsertIsNoKey", "\x1b[2~", "q", "q"},
    {"ShiftTabIsNoKey", "\x1b[Z", "q", "q"},
    {"LinuxConsoleF2IsNoKey", "\x1b[[B", "q", "q"},
    {"SS3F2IsNoKey", "\x1bOQ", "q", "q"},
    {"BracketedPasteMarksAreNoKeys", "\x1b[200~hi\x1b[201~", "q", "hiq"},
    {"CtrlUpIsUp", "\x1b[1;5A", "q", "\x05q"},
    {"CutShortAfterTheBracket", "\x1b[", "q", "\x1bq"},
    {"CutShortInTheParameters", "\x1b[2", "q", "\x1bq"},
    {"CutShortAfterO", "\x1bO", "q", "\x1bq"},
    {"BrokenOffByAControlByte", "\x1b[2\r", "q", "\x1bq"},
    // The three caller-only codes come from sequences alone, never as bytes.
    {"TheirBytesAreDropped", "\x1c\x1d\x1e", "q", "q"},
};

INSTANTIATE_TEST_SUITE_P(Keys, SequenceThenKeyTest, ::testing::ValuesIn(kSequenceThenKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sysop's PgUp and PgDn change the caller's time; the caller's never do.
TEST_F(TermTest, TheCallersPageKeysNeverReachTheSysopsKeys) {
  int calls = 0;
  static int* counter = nullptr;
  counter = &calls;
  SetSysopKeyDispatcher([](unsigned char, unsigned char&) {
    ++*counter;
    return true;
  });
  line.Type("\x1b[5~\x1b[6~\x1bOP");
  EXPECT_EQ(GetKey(), kKeyPageUp);
  EXPECT_EQ(GetKey(), kKeyPageDown);
  EXPECT_EQ(GetKey(), kKeyHelp);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(TheInput().TimeAdjust, 0);
  SetSysopKeyDispatcher(nullptr);
}

TEST_F(TermTest, AnEscapeAloneWaitsSixtyFiveMilliseconds) {
  line.Type("\x1b");
  std::int64_t before = clock.SleptMs();
  EXPECT_EQ(GetKey(), kKeyEscape);
  EXPECT_GE(clock.SleptMs() - before, 65);
}

TEST_F(TermTest, ACursorKeySentInOnePieceIsReadWithoutTheEscapeWait) {
  line.Type("\x1b[B");
  std::int64_t before = clock.SleptMs();
  EXPECT_EQ(GetKey(), kKeyDown);
  EXPECT_LT(clock.SleptMs() - before, 35);
}

struct LocalKeyCase {
  std::string keys;  // DOS key bytes
  unsigned char want;
};
void PrintTo(const LocalKeyCase& c, std::ostream* os) { *os << testsupport::Printable(c.keys); }

class LocalKeyTest : public TermTest, public ::testing::WithParamInterface<LocalKeyCase> {};

TEST_P(LocalKeyTest, TranslatesTheSysopsKeys) {
  platform::LocalKeyboardPush(GetParam().keys);
  EXPECT_EQ(GetKey(), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LocalKeyTest,
    ::testing::Values(LocalKeyCase{std::string("\0H", 2), kKeyUp}, LocalKeyCase{std::string("\0P", 2), kKeyDown},
                      LocalKeyCase{std::string("\0M", 2), kKeyRight}, LocalKeyCase{std::string("\0K", 2), kKeyLeft},
                      LocalKeyCase{std::string("\0G", 2), kKeyHome}, LocalKeyCase{std::string("\0O", 2), kKeyEnd},
                      LocalKeyCase{std::string("\0S", 2), kKeyDelete},
                      LocalKeyCase{std::string("\0<", 2) + "x", 'x'},  // F2 is dropped
                      LocalKeyCase{"\x1b", kKeyEscape}, LocalKeyCase{"\x01\x0e" "z", 'z'}));

TEST_F(TermTest, ALocalKeyAndACallersByteInOnePassAreBothDelivered) {
  line.Type("r");
  platform::LocalKeyboardPush("l");
  EXPECT_EQ(GetKey(), 'l');
  EXPECT_EQ(GetKey(), 'r');
}

TEST_F(TermTest, LocalSessionNeverTouchesTheLine) {
  LocalCaller();
  line.DropCarrier();
  line.Type("r");
  platform::LocalKeyboardPush("l");
  EXPECT_EQ(GetKey(), 'l');
  EXPECT_TRUE(line.InputPending());
  EXPECT_EQ(LogText(), "");
}

// When the status line's redraw hook runs during a key wait: on its first
// pass, then at each second of the session's clock while a sysop watches
// the console, and with nobody watching only when the time limit is due;
// never with the status line switched off. The status line's clock and the
// time limit rely on this.
std::vector<std::int64_t> gRedrawTimes;
void RecordRedraw() { gRedrawTimes.push_back(platform::CurrentClock().MonotonicMs()); }

TEST_F(TermTest, TheStatusLineRedrawRunsAtTheStartAndWhenItsClockMoves) {
  struct Case {
    const char* name;
    std::uint8_t statusLine;
    bool watched;
    int minutesLeft;
    int keyAfterMs;
    std::vector<std::int64_t> redrawsAtMs;
  } cases[] = {
      {"key waiting", 1, true, 60, 0, {0}},
      {"watched", 1, true, 60, 1730, {0, 1000}},
      {"watched longer", 1, true, 60, 4200, {0, 1000, 2000, 3000, 4000}},
      {"nobody watching", 1, false, 60, 4200, {0}},
      // This hook does not end the session: past the limit the test is made
      // every second.
      {"nobody watching, the limit due", 1, false, 1, 61500, {0, 60000, 61000}},
      {"switched off", 0, true, 60, 1730, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session::WritableConfig().StatusLine = c.statusLine;
    session::TheSession().MinutesLeft = static_cast<std::int16_t>(c.minutesLeft);
    SetStatusLineRedraw(RecordRedraw);
    StartInputClock();
    std::optional<testsupport::WatchingSysop> sysop;
    if (c.watched) sysop.emplace();
    gRedrawTimes.clear();
    std::int64_t start = clock.MonotonicMs();
    line.Type("k", c.keyAfterMs);
    EXPECT_EQ(GetKey(), 'k');
    std::vector<std::int64_t> at;
    for (std::int64_t t : gRedrawTimes) at.push_back(t - start);
    EXPECT_EQ(at, c.redrawsAtMs);
  }
}

// A viewer attached to the console sees the screen as it stands when the
// door waits, and what the sysop types there arrives as local keys.
TEST_F(TermTest, AViewerSeesTheWaitingScreenAndItsKeysReachTheDoor) {
  testsupport::TestViewer viewer;
  platform::AttachViewer(&viewer);
  platform::ConsoleGotoXY(1, 3);
  platform::ConsoleWriteText("Pick a board");
  viewer.TypeAfterRefresh(std::string("\0P", 2));
  EXPECT_EQ(GetKey(), kKeyDown);
  ASSERT_EQ(viewer.rows.size(), 25u);
  EXPECT_EQ(viewer.rows[2].substr(0, 12), "Pick a board");
  EXPECT_FALSE(TheInput().FromRemote);
}

TEST_F(TermTest, LostCarrierWhileWaiting) {
  line.DropCarrier();
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_NE(LogText().find("Lost carrier."), std::string::npos);
  EXPECT_EQ(Sent(), "");
}

TEST_F(TermTest, InactivityEndsTheSession) {
  session::WritableConfig().InactivityTimeout = 5;
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_EQ(Screen().RowText(24), " WARNING!  Brain Inactivity!  Returning To BBS...");
  EXPECT_NE(LogText().find("User ejected from Veldrix due to inactivity."), std::string::npos);
  EXPECT_GE(clock.SleptMs(), 5000);
  EXPECT_LT(clock.SleptMs(), 5200);
}

TEST_F(TermTest, InactivityWhileOnlyPolling) {
  session::WritableConfig().InactivityTimeout = 5;
  clock.Advance(6000);
  EXPECT_EQ(ExitCodeOf([] { KeyWaiting(); }), 0);
  EXPECT_EQ(Screen().RowText(24), "  WARNING!  Brain Inactivity!  Returning To BBS...");
}

TEST_F(TermTest, AKeyRestartsTheInactivityTimer) {
  session::WritableConfig().InactivityTimeout = 5;
  line.Type("a", 4000);
  line.Type("b", 8000);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(GetKey(), 'b');
}

TEST_F(TermTest, NoTimeoutWhenSwitchedOff) {
  session::WritableConfig().InactivityTimeout = 0;
  line.Type("k", 90 * 1000);
  EXPECT_EQ(GetKey(), 'k');
}

TEST_F(TermTest, TimeRemainingCountsTheSysopsAdjustment) {
  session::TheSession().MinutesLeft = 30;
  TheInput().TimeAdjust = 10;  // PgUp twice
  clock.Advance(35 * 60 * 1000);
  EXPECT_EQ(TimeRemaining(), 5);
  clock.Advance(5 * 60 * 1000);
  EXPECT_EQ(TimeRemaining(), 0);
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_NE(LogText().find("Time limit exceeded."), std::string::npos);
  EXPECT_EQ(Screen().RowText(24), " ***  Time limit exceeded!  ***");
  EXPECT_EQ(Screen().At(2, 24).fore, 14);
  EXPECT_EQ(Screen().At(2, 24).back, 0);
}

TEST_F(TermTest, TimeLimitLeavesTheSessionAloneWhileMinutesRemain) {
  session::TheSession().MinutesLeft = 2;
  line.Type("a", 50 * 1000);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(LogText(), "");
}

// A daylight-saving change or an NTP step moves the time of day an hour
// while the session goes on: neither timer may count the step.
TEST_F(TermTest, AWallClockStepCountsNeitherAsInactivityNorAsTimeUsed) {
  const std::int64_t kHour = 3600 * 1000;
  for (std::int64_t step : {-kHour, kHour, -30 * kHour / 3600, 23 * kHour}) {
    SCOPED_TRACE(step);
    session::WritableConfig().InactivityTimeout = 60;
    session::TheSession().MinutesLeft = 30;
    StartInputClock();
    clock.Advance(2000);
    clock.StepWall(step);
    line.Type("a", 12 * 1000);
    EXPECT_EQ(ExitCodeOf([] { EXPECT_EQ(GetKey(), 'a'); }), -1);
    EXPECT_EQ(TimeRemaining(), 30);
    clock.StepWall(-step);
    line.Type("b", 50 * 1000);
    EXPECT_EQ(ExitCodeOf([] { EXPECT_EQ(GetKey(), 'b'); }), -1);
    EXPECT_EQ(TimeRemaining(), 29);
    EXPECT_EQ(LogText(), "");
  }
}

TEST(VirtualClockTest, StepsTheWallTimeAloneWhenTold) {
  platform::VirtualClock clock;
  clock.Set(1996, 10, 27, 2, 30, 0);
  clock.StepWall(-3600 * 1000);
  EXPECT_EQ(clock.Now().hour, 1);
  EXPECT_EQ(clock.MonotonicMs(), 0);
  clock.StepWall(2 * 3600 * 1000);
  EXPECT_EQ(clock.Now().hour, 3);
  EXPECT_EQ(clock.MonotonicMs(), 0);
}

TEST(TimeElapsedTest, CountsAcrossMidnight) {
  struct Case {
    int nh, nm, ns, sh, sm, ss;
    int hours, minutes, seconds;
  } cases[] = {
      {0, 1, 30, 23, 58, 30, 0, 3, 0},
      {12, 10, 20, 12, 0, 0, 0, 10, 20},
      {14, 0, 5, 12, 30, 0, 1, 30, 5},
      {12, 0, 0, 12, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Elapsed e = TimeElapsed(c.nh, c.nm, c.ns, c.sh, c.sm, c.ss);
    EXPECT_EQ(e.Hours, c.hours);
    EXPECT_EQ(e.Minutes, c.minutes);
    EXPECT_EQ(e.Seconds, c.seconds);
  }
}

bool ChatDispatcher(unsigned char scan, unsigned char& key) {
  if (scan == 46) {  // Alt-C: the chat runs, then the screen redraws
    key = kKeyRedraw;
    return true;
  }
  if (scan == 73) {  // PgUp
    TheInput().TimeAdjust = static_cast<std::int16_t>(TheInput().TimeAdjust + 5);
    key = 0;
    return true;
  }
  return false;
}

TEST_F(TermTest, SysopKeysGoToTheirDispatcher) {
  SetSysopKeyDispatcher(ChatDispatcher);
  platform::LocalKeyboardPush(std::string("\0I", 2) + std::string("\0.", 2));
  EXPECT_EQ(GetKey(), kKeyRedraw);
  EXPECT_EQ(TheInput().TimeAdjust, 5);
}

TEST_F(TermTest, KeyWaitingSeesBothSides) {
  EXPECT_FALSE(KeyWaiting());
  line.Type("x");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 'x');
  platform::LocalKeyboardPush(std::string("\0H", 2));
  EXPECT_TRUE(KeyWaiting());  // an arrow counts as waiting
  EXPECT_EQ(GetKey(), kKeyUp);
}

TEST_F(TermTest, KeyWaitingHandsOtherExtendedKeysToTheSysop) {
  SetSysopKeyDispatcher(ChatDispatcher);
  platform::LocalKeyboardPush(std::string("\0I", 2) + "abc");
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(TheInput().TimeAdjust, 5);
  EXPECT_FALSE(platform::LocalKeyPressed());  // the rest was thrown away
}

}  // namespace

namespace {

TEST_F(TermTest, TheTimersCarryOnAcrossMidnight) {
  clock.Set(1996, 6, 1, 23, 59, 50);
  StartInputClock();
  session::TheSession().MinutesLeft = 60;
  TheInput().TickerMode = kTickerOther;
  line.Type("k", 15 * 1000);  // 00:00:05
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_NE(Screen().RowText(24), "");  // the ticker ran after midnight
  session::WritableConfig().InactivityTimeout = 10;
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_NE(LogText().find("User ejected from Veldrix due to inactivity."), std::string::npos);
  EXPECT_EQ(platform::Now().hour, 0);
  EXPECT_EQ(platform::Now().second, 15);
}

}  // namespace

namespace {

// The endings of the wait loop run the session's ending that start-up
// installs; here a test's own ending stands in for it.
struct EndingCase {
  const char* name;
  void (*arrange)(testsupport::FakeLine& line);
  const char* logged;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

std::vector<bool> endingsRun;  // the Forced argument of every call

void RecordEnding(bool forced) { endingsRun.push_back(forced); }

class SessionEndingTest : public TermTest, public ::testing::WithParamInterface<EndingCase> {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    endingsRun.clear();
    SetSessionEnding(RecordEnding);
  }
  void TearDown() override {
    endingsRun.clear();
    TermTest::TearDown();
  }
};

TEST_P(SessionEndingTest, EndsThroughTheInstalledEndingAsAForcedEnding) {
  GetParam().arrange(line);
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_EQ(endingsRun, std::vector<bool>{true});
  EXPECT_NE(LogText().find(GetParam().logged), std::string::npos);
  // The ending returned: the program still ends, with the console whole.
  EXPECT_EQ(platform::ConsoleWhereY(), platform::kConsoleRows);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SessionEndingTest,
    ::testing::Values(
        EndingCase{"CarrierLoss", [](testsupport::FakeLine& line) { line.DropCarrier(); }, "Lost carrier."},
        EndingCase{"Inactivity", [](testsupport::FakeLine&) { session::WritableConfig().InactivityTimeout = 5; },
                   "due to inactivity."},
        EndingCase{"TimeLimit", [](testsupport::FakeLine&) { session::TheSession().MinutesLeft = 0; },
                   "Time limit exceeded."}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(TermTest, WithoutAnInstalledEndingTheProgramEndsWithCodeZero) {
  SetSessionEnding(nullptr);
  platform::ConsoleWindow(1, 1, platform::kConsoleCols, 24);
  EXPECT_EQ(ExitCodeOf([] { EndSession(false); }), 0);
  // The whole console is the window again and the cursor is on its last row.
  EXPECT_EQ(platform::ConsoleWhereY(), platform::kConsoleRows);
  EXPECT_EQ(LogText().find("exited Veldrix."), std::string::npos);
}

}  // namespace
