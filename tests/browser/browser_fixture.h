// A caller on the fake line in front of the browser's screens: the
// terminal fixture of tests/support with the browser's colours, a list of
// boards in memory (and on disk, for the commands that change it) and the
// keys the caller types. A session that runs out of keys ends through the
// inactivity time-out, which only touches row 24.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/browser/list_screen.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/records/bbs_record.h"
#include "door/records/day_number.h"
#include "door/session/in_use_flag.h"
#include "door/store/list_store.h"
#include "door/term/output.h"
#include "tests/support/door_state.h"

namespace browsertest {

// Colours chosen apart from each other, so a test can tell the roles.
constexpr int kBracket = 1, kBarText = 7, kHighlight = 14, kHighlightBack = 4, kDim = 8,
              kFieldBack = 1, kMatch = 13, kUpper = 15, kLower = 7, kDigit = 11, kOther = 3,
              kPunct = 9;

// Key codes as the caller's terminal sends them without escape sequences.
const std::string kUp = "\x05", kDown = "\x18", kRight = "\x04", kLeft = "\x13", kHome = "\x0c",
                  kEnd = "\x10", kEnter = "\r", kBackspace = "\b", kDelete = "\x7f",
                  kEscape = "\x1b", kRedraw = "\x03";

// The characters of the door's output with escape sequences left out, as
// the caller reads a message that tinting split into pieces.
std::string Visible(const std::string& bytes);
int Occurrences(const std::string& text, const std::string& part);

class BrowserTest : public testsupport::TermTest {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    term::TheOutput().LocalAnsi = true;  // as in a session
    browser::ResetBrowser();
    session::TheInUse().Held = true;  // the session took INUSE.FLG
    session::DoorConfig& c = session::WritableConfig();
    c.ColourBracket = kBracket;
    c.ColourBarText = kBarText;
    c.ColourHighlight = kHighlight;
    c.ColourHighlightBack = kHighlightBack;
    c.ColourDim = kDim;
    c.ColourFieldBack = kFieldBack;
    c.ColourMatch = kMatch;
    c.ColourUpper = kUpper;
    c.ColourLower = kLower;
    c.ColourDigit = kDigit;
    c.ColourOther = kOther;
    c.ColourPunct = kPunct;
    c.ListTemplate = "%N %P %L";
    c.AddLevel = 10;
    c.SysopLevel = 100;
    c.BbsName = "Test Board";
    session::TheSession().SecurityLevel = 50;
    today = store::Today();
    store::TheStore().LastVisit = today - 10;
  }

  // Boards "Board 01".. "Board nn", old enough not to count as new, kept
  // in memory and written as the list files.
  void MakeList(int count) {
    for (int i = 1; i <= count; ++i) {
      store::BbsRecord r;
      r.Name = "Board " + std::string(i < 10 ? "0" : "") + std::to_string(i);
      r.Phone = "555-01" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      r.Location = "Town " + std::to_string(i);
      r.Created = r.Verified = today - 30;
      r.MinBaud = 1;
      r.MaxBaud = 5;
      ASSERT_TRUE(store::AppendEntry(r));
    }
    store::BbsList& list = store::TheList();
    list.VisibleCount = list.Count;
    for (int i = 1; i <= list.Count; ++i) list.View[i] = static_cast<std::uint16_t>(i);
    store::WriteList();
    WriteFile("VELDRIX.DAT", "");
  }

  store::BbsRecord& Entry(int position) { return *store::TheList().Entries[position]; }

  void WriteFile(const std::string& name, const std::string& bytes);

  // Runs fn with the keys typed; returns the exit code (-1 when fn came
  // back, as the widgets do). Once every key is read the caller hangs up,
  // which ends a session without a byte more on the caller's screen.
  int Run(const std::string& keys, const std::function<void()>& fn);
  // The command loop of the main screen with these keys.
  int Browse(const std::string& keys);

  // The view line whose number column carries the marker (0 for none),
  // and whether a menu item (1..7) is highlighted / dimmed.
  int MarkedLine();
  bool ItemMarked(int item);
  bool ItemDimmed(int item);

  // The screen row as the caller reads it, trailing blanks dropped.
  std::string RowText(int y) { return Screen().RowText(y); }
  testsupport::CallerCell Cell(int x, int y) { return Screen().At(x, y); }

  std::int32_t today = 0;
};

}  // namespace browsertest
