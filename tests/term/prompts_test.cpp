// The Paused prompt and paged file display, as the caller sees them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <ostream>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "platform/console.h"
#include "tests/support/door_state.h"
#include "tests/support/printable.h"

namespace {

using testsupport::ExitCodeOf;
using testsupport::TermTest;
using namespace term;

// The characters of the door's output with escape sequences left out.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !((bytes[i] >= 'A' && bytes[i] <= 'Z') || (bytes[i] >= 'a' && bytes[i] <= 'z'))) ++i;
      continue;
    }
    out.push_back(bytes[i]);
  }
  return out;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(PausedFrameTest, MarqueeShiftsLeftEachFrame) {
  const char* frames[] = {".Paused.", "Paused..", "aused...", "used...P", "sed...Pa",
                          "ed...Pau", "d...Paus", "...Pause", "..Paused"};
  for (int f = 1; f <= 9; ++f) EXPECT_EQ(PausedFrame(f), frames[f - 1]) << f;
}

class PromptTest : public TermTest {
 public:
  testsupport::CallerScreen& CallerView() { return Screen(); }

 protected:
  std::string WriteFile(const std::string& name, const std::string& body) {
    std::ofstream out(home + name, std::ios::binary);
    out << body;
    return home + name;
  }
  std::string Lines(int count) {
    std::string body;
    for (int i = 1; i <= count; ++i) body += "Line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    return body;
  }
};

PromptTest* gSnapshotTest = nullptr;
testsupport::CallerCell gSnapshot[8];

void SnapshotFrame() {
  if (gSnapshotTest == nullptr) return;
  for (int i = 0; i < 8; ++i) gSnapshot[i] = gSnapshotTest->CallerView().At(11 + i, 5);
  gSnapshotTest = nullptr;
}

TEST_F(PromptTest, PausedBoxAnimatesUntilAKeyAndIsErased) {
  GotoXY(10, 5);
  ClearSent();
  line.Type("k", 300);
  EXPECT_EQ(PausePrompt(), 'k');
  std::string seen = Visible(Sent());
  EXPECT_EQ(seen.rfind("[        ].Paused.Paused..aused...", 0), 0u) << seen;
  EXPECT_EQ(seen.substr(seen.size() - 11), "\b" + std::string(10, ' '));
  EXPECT_EQ(Screen().RowText(5), "");
  EXPECT_EQ(Screen().CursorX(), 20);
  EXPECT_EQ(Screen().CursorY(), 5);
}

TEST_F(PromptTest, PausedFrameColours) {
  GotoXY(10, 5);
  ClearSent();
  gSnapshotTest = this;
  SetStatusLineRedraw(SnapshotFrame);
  line.Type("k", 50);
  PausePrompt();
  std::string frame;
  for (const auto& cell : gSnapshot) frame.push_back(static_cast<char>(cell.ch));
  EXPECT_EQ(frame, ".Paused.");
  EXPECT_EQ(gSnapshot[0].fore, 8);   // dots in the bar-text colour
  EXPECT_EQ(gSnapshot[1].fore, 15);  // P in the upper-case colour
  EXPECT_EQ(gSnapshot[2].fore, 7);   // the rest in the lower-case colour
  EXPECT_EQ(Screen().At(10, 5).ch, ' ');
}

TEST_F(PromptTest, AKeyAlreadyWaitingDrawsAndErasesAtOnce) {
  line.Type("z");
  EXPECT_EQ(PausePrompt(), 'z');
  EXPECT_EQ(Visible(Sent()), "[        ]\b" + std::string(10, ' '));
}

// PgUp, PgDn and F1 belong to the list screen: they do not end a pause.
TEST_F(PromptTest, PageKeysAndF1DoNotEndAPause) {
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "ANSI");
    if (plain) PlainCaller();
    line.Type("\x1b[5~\x1b[6~\x1bOP");
    line.Type("k", 300);
    EXPECT_EQ(PausePrompt(), 'k');
    EXPECT_FALSE(line.InputPending());
  }
}

TEST_F(PromptTest, PlainCallersGetThePlainPrompt) {
  PlainCaller();
  line.Type("p", 200);
  EXPECT_EQ(PausePrompt(), 'p');
  std::string erase;
  for (int i = 0; i < 10; ++i) erase += "\b \b";
  EXPECT_EQ(Sent(), "[\xFAPaused\xFA]" + erase);
}

TEST_F(PromptTest, TheClockRunsOutWhilePaused) {
  session::WritableConfig().StatusLine = 0;  // the pause checks the limit anyway
  session::TheSession().MinutesLeft = 1;
  clock.Advance(59 * 1000);
  line.Type("k", 5000);
  EXPECT_EQ(ExitCodeOf([] { PausePrompt(); }), 0);
  EXPECT_NE(LogText().find("Time limit exceeded."), std::string::npos);
}

TEST_F(PromptTest, ShortFileHasNoPrompt) {
  EXPECT_TRUE(ShowFile(WriteFile("SHORT.ASC", Lines(23)), false));
  EXPECT_EQ(Occurrences(Sent(), "More?"), 0);
  EXPECT_NE(Sent().find("Line 23"), std::string::npos);
}

TEST_F(PromptTest, SixtyLinesInThreePages) {
  line.Type("y", 1000);
  line.Type("\r", 2000);
  EXPECT_TRUE(ShowFile(WriteFile("LONG.ASC", Lines(60)), true));
  const std::string out = Sent();
  EXPECT_EQ(Occurrences(out, "More? "), 2);
  size_t first = out.find("More? "), second = out.find("More? ", first + 1);
  EXPECT_LT(out.find("Line 23"), first);
  EXPECT_GT(out.find("Line 24"), first);
  EXPECT_LT(out.find("Line 46"), second);
  EXPECT_GT(out.find("Line 47"), second);
  EXPECT_NE(out.find("Line 60"), std::string::npos);
  EXPECT_EQ(Visible(out).find("More? [Y/n/=] "), Visible(out).find("More?"));
  std::string erase;
  for (int i = 0; i < 14; ++i) erase += "\b \b";
  EXPECT_EQ(Occurrences(out, erase), 2);
}

struct PromptKeyCase {
  std::string keys;  // typed one per second at the first prompt
  int prompts;
  bool restShown;
};
void PrintTo(const PromptKeyCase& c, std::ostream* os) { *os << testsupport::Printable(c.keys); }

class MoreKeyTest : public PromptTest, public ::testing::WithParamInterface<PromptKeyCase> {};

TEST_P(MoreKeyTest, KeysAtTheMorePrompt) {
  const PromptKeyCase& c = GetParam();
  for (size_t i = 0; i < c.keys.size(); ++i) line.Type(c.keys.substr(i, 1), 1000 * static_cast<int>(i + 1));
  EXPECT_TRUE(ShowFile(WriteFile("KEYS.ASC", Lines(60)), false));
  EXPECT_EQ(Occurrences(Sent(), "More? "), c.prompts);
  EXPECT_EQ(Sent().find("Line 24") != std::string::npos, c.restShown);
  EXPECT_EQ(TheOutput().CurrentFore, 7);
}

INSTANTIATE_TEST_SUITE_P(Keys, MoreKeyTest,
                         ::testing::Values(PromptKeyCase{"=", 1, true}, PromptKeyCase{"n", 1, false},
                                           PromptKeyCase{"N", 1, false}, PromptKeyCase{"S", 1, false},
                                           PromptKeyCase{"\x1b", 1, false},
                                           PromptKeyCase{"xq=", 1, true}));

TEST_F(PromptTest, EscapeWhileStreamingStopsAndPurgesTheLine) {
  std::string path = WriteFile("STREAM.ASC", Lines(10));
  line.TypeAfterOutput("\x1b", 30);
  EXPECT_TRUE(ShowFile(path, false));
  EXPECT_NE(std::find(line.calls.begin(), line.calls.end(), "09"), line.calls.end());
  // What was queued when the caller pressed ESC never left.
  EXPECT_EQ(line.sent, "");
  EXPECT_EQ(Sent().find("Line 04"), std::string::npos);
}

TEST_F(PromptTest, SStopsToo) {
  line.TypeAfterOutput("S", 30);
  EXPECT_TRUE(ShowFile(WriteFile("STOPS.ASC", Lines(10)), false));
  EXPECT_EQ(Sent().find("Line 04"), std::string::npos);
}

TEST_F(PromptTest, OtherKeysWhileStreamingAreDropped) {
  line.Type("q");
  EXPECT_TRUE(ShowFile(WriteFile("DROP.ASC", Lines(5)), false));
  EXPECT_NE(Sent().find("Line 05"), std::string::npos);
  EXPECT_FALSE(line.InputPending());
}

// Bytes the key read swallows (NUL, the second byte of a telnet client's
// Enter, Ctrl-A, Ctrl-N) are no waiting key: the file streams on and the
// Paused animation keeps running.
TEST_F(PromptTest, SwallowedBytesNeitherStopTheFileNorThePausedAnimation) {
  const std::string cases[] = {std::string(1, '\0'), "\x01", "\x0e", std::string("\r\0", 2)};
  session::WritableConfig().InactivityTimeout = 30;  // a frozen screen ends the test
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(static_cast<int>(bytes.back()));
    ClearSent();
    line.Type(bytes);
    std::int64_t before = clock.SleptMs();
    EXPECT_EQ(ExitCodeOf([&] { EXPECT_TRUE(ShowFile(WriteFile("NUL.ASC", Lines(10)), false)); }), -1);
    EXPECT_NE(Sent().find("Line 10"), std::string::npos);
    EXPECT_LT(clock.SleptMs() - before, 1000);
    EXPECT_FALSE(line.InputPending());

    if (bytes.size() > 1) continue;  // CR is a key at the Paused prompt
    ClearSent();
    line.Type(bytes);
    line.Type("k", 2000);
    EXPECT_EQ(ExitCodeOf([] { EXPECT_EQ(PausePrompt(), 'k'); }), -1);
    EXPECT_GE(Occurrences(Sent(), "\x1b[8D"), 15);  // a frame about every 90 ms
  }
}

// A caller who hangs up during a long screen (ANSI art has few line ends,
// so no More? prompt comes) is noticed while it streams, not at its end.
TEST_F(PromptTest, AHangUpWhileStreamingEndsTheSessionAtOnce) {
  std::string art;
  for (int i = 0; i < 20000; ++i) art += "\x1b[1;3" + std::to_string(i % 8) + "m\xDB\xDB";
  art += "THE END";
  std::string path = WriteFile("BIG.ANS", art);
  line.DropCarrierAfterOutput(5000);
  EXPECT_EQ(ExitCodeOf([&] { ShowFile(path, false); }), 0);
  EXPECT_NE(LogText().find("Lost carrier."), std::string::npos);
  // The rest of the file is not even read: the sysop's screen stops too.
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(platform::ConsoleRowText(row).find("THE END"), std::string::npos) << row;
}

// A screen is shown no further than a text file is read: 10,000 lines, or
// the bytes of as many 255-character lines in a file without line ends (a
// LOGO.ANS of NULs once streamed 173 MB in a minute). A screen that is no
// regular file (a link to /dev/zero) is not shown at all.
TEST_F(PromptTest, AScreenIsShownNoFurtherThanTenThousandLines) {
  std::string zero = home + "ZERO.ANS";
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  EXPECT_FALSE(ShowFile(zero, false));
  EXPECT_EQ(Sent(), "");

  line.Type("=", 1000);  // at the first More? prompt: no more stops
  EXPECT_TRUE(ShowFile(WriteFile("MANY.ANS", Lines(10050)), false));
  const std::string shown = Visible(Sent());
  EXPECT_NE(shown.find("Line 10000\r\n"), std::string::npos);
  EXPECT_EQ(shown.find("Line 10001"), std::string::npos);

  // Last, and never fed to the caller's screen (megabytes of NULs are too
  // much for the terminal library).
  line.ClearOutput();
  std::string path = WriteFile("NULS.ANS", "");
  ASSERT_EQ(::truncate(path.c_str(), 20 << 20), 0);
  EXPECT_TRUE(ShowFile(path, false));
  EXPECT_EQ(Occurrences(Sent(), std::string(1, '\0')), 10000 * 257);
}

TEST_F(PromptTest, MissingFileShowsNothing) {
  SendText("keep");
  ClearSent();
  EXPECT_FALSE(ShowFile(home + "NOPE.ANS", true));
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 4), "keep");
  EXPECT_FALSE(TheOutput().LocalAnsi);
}

TEST_F(PromptTest, CtrlZEndsTheFile) {
  EXPECT_TRUE(ShowFile(WriteFile("CTRLZ.ANS", "ABC\x1aXYZ"), false));
  EXPECT_NE(Sent().find("ABC"), std::string::npos);
  EXPECT_EQ(Sent().find("XYZ"), std::string::npos);
}

TEST_F(PromptTest, AnsiFileColoursTheLocalConsoleToo) {
  TheOutput().LocalAnsi = false;
  EXPECT_TRUE(ShowFile(WriteFile("RED.ANS", "\x1b[1;31mRed"), true));
  EXPECT_EQ(platform::ConsoleCellAt(1, 1).ch, 'R');
  EXPECT_EQ(platform::ConsoleCellAt(1, 1).attr, 0x0C);
  EXPECT_EQ(Screen().At(1, 1).fore, 12);
  EXPECT_FALSE(TheOutput().LocalAnsi);
}

}  // namespace
