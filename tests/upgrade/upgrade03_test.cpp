#include "tools/upgrade/upgrade03.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "door/records/byte_fields.h"
#include "platform/clock.h"
#include "platform/local_keyboard.h"
#include "platform/plain_terminal.h"
#include "tests/support/console_rows.h"
#include "tests/support/scratch_dir.h"
#include "tools/frame/colour_writer.h"
#include "tools/frame/tool_run.h"

namespace {

using testsupport::ChangeDir;
using testsupport::ScratchDir;
using testsupport::ConsoleRows;

// A 0.02 record: the board fields, its comment lines and who added it;
// the bytes the conversion does not carry over hold junk.
std::string OldRecord(int n) {
  std::string bytes(upgrade::kOldRecordBytes, '\x55');
  auto put = [&](int offset, int capacity, const std::string& text) {
    bytes[static_cast<std::size_t>(offset)] = static_cast<char>(text.size());
    for (int i = 0; i < capacity; ++i)
      bytes[static_cast<std::size_t>(offset + 1 + i)] =
          i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : '#';
  };
  std::string num = std::to_string(n);
  put(0, 25, "Board " + num);
  put(26, 20, "Sysop " + num);
  put(47, 14, "555-010" + num);
  put(62, 20, "Town " + num);
  std::uint8_t day[4];
  store::WriteI32(day, 2450100 + n);
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(83 + i)] = static_cast<char>(day[i]);
  put(87, 12, "Soft");
  bytes[100] = 2;
  bytes[101] = 11;
  put(102, 12, "24h");
  bytes[115] = n == 2 ? 1 : 0;
  put(116, 57, "FidoNet");
  for (int line = 0; line < 5; ++line) put(174 + 75 * line, 74, "Comment " + num + "." + std::to_string(line + 1));
  put(562, 25, "Caller " + num);
  return bytes;
}

class Upgrade03 : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallClock(&clock_);
    platform::ConsoleReset();
    platform::PlainTerminalReset();
    platform::LocalKeyboardReset();
    exitart::ColourWriterReset();
  }
  void TearDown() override {
    platform::LocalKeyboardReset();
    platform::InstallClock(nullptr);
  }
  int Run(const std::string& keys) {
    platform::LocalKeyboardPush(keys);
    return exitart::RunToolBody([] { return upgrade::RunUpgrade03(); });
  }

  platform::VirtualClock clock_;
  ScratchDir dir_;
  ChangeDir here_{dir_.path()};
};

TEST_F(Upgrade03, ThreeRecordsBecomeTwoFiles) {
  std::string old = OldRecord(1) + OldRecord(2) + OldRecord(3);
  dir_.Write("VELDRIX.DAT", old);
  EXPECT_EQ(Run("Y"), 0);
  EXPECT_EQ(dir_.Read("DAT.OLD"), old);
  std::string idx = dir_.Read("VELDRIX.IDX"), dat = dir_.Read("VELDRIX.DAT");
  ASSERT_EQ(idx.size(), 678u);
  ASSERT_EQ(dat.size(), 1125u);
  for (int n = 1; n <= 3; ++n) {
    const auto* rec = reinterpret_cast<const std::uint8_t*>(idx.data()) + 226 * (n - 1);
    store::BbsRecord r = store::DecodeRecord(rec);
    std::string num = std::to_string(n);
    EXPECT_EQ(r.Name.str(), "Board " + num);
    EXPECT_EQ(r.SysOp.str(), "Sysop " + num);
    EXPECT_EQ(r.Phone.str(), "555-010" + num);
    EXPECT_EQ(r.Location.str(), "Town " + num);
    EXPECT_EQ(r.Verified, 2450100 + n);
    EXPECT_EQ(r.Created, r.Verified);
    EXPECT_EQ(r.Software.str(), "Soft");
    EXPECT_EQ(r.MinBaud, 2);
    EXPECT_EQ(r.MaxBaud, 11);
    EXPECT_EQ(r.Hours.str(), "24h");
    EXPECT_EQ(r.Pay, n == 2 ? 1 : 0);
    EXPECT_EQ(r.Networks.str(), "FidoNet");
    EXPECT_EQ(r.AdId, 0u);
    EXPECT_EQ(r.CommentNo, n);
    EXPECT_EQ(r.AddedBy.str(), "Caller " + num);
    EXPECT_TRUE(r.Extra.empty());
    EXPECT_EQ(rec[1 + 7], 0) << "bytes past a text's length are zero";
    EXPECT_EQ(rec[180], 0);
    EXPECT_EQ(dat.substr(375 * (n - 1), 375), old.substr(601 * (n - 1) + 174, 375));
  }
  std::vector<std::string> screen = ConsoleRows();
  ASSERT_GE(screen.size(), 12u);
  EXPECT_EQ(screen[0], "Veldrix Upgrade Program v0.02\xE1 => v0.03\xE1");
  EXPECT_EQ(screen[2], "Are You Sure That You Wish To Continue (Y/N)? Y");
  EXPECT_EQ(screen[3], "");
  EXPECT_EQ(screen[4], "Opening VELDRIX.DAT...");
  EXPECT_EQ(screen[5], "Renaming To DAT.OLD...");
  EXPECT_EQ(screen[8], "Converting Data...");
  EXPECT_EQ(screen[9], "Upgrade Complete.");
  EXPECT_EQ(screen.back(), "program and the DAT.OLD file that was created.");
  EXPECT_EQ(platform::ConsoleCellAt(30, 1).attr, 3);  // the beta sign in cyan
}

TEST_F(Upgrade03, EmptyOldFileGivesTwoEmptyFilesAndTheClosingText) {
  dir_.Write("VELDRIX.DAT", "");
  EXPECT_EQ(Run("y"), 0);
  EXPECT_TRUE(dir_.Exists("VELDRIX.IDX"));
  EXPECT_EQ(dir_.Read("VELDRIX.IDX"), "");
  EXPECT_EQ(dir_.Read("VELDRIX.DAT"), "");
  std::vector<std::string> screen = ConsoleRows();
  EXPECT_EQ(screen[11], "The upgrade of Veldrix is complete.  Please run CONFIG.EXE and the");
  EXPECT_EQ(screen.back(), "program and the DAT.OLD file that was created.");
}

TEST_F(Upgrade03, OtherKeysAreIgnoredUntilYesOrNo) {
  dir_.Write("VELDRIX.DAT", OldRecord(1));
  // An extended key whose scan code is the letter N's code (keypad plus).
  EXPECT_EQ(Run(std::string("x1 \r\0N", 6) + "n"), 1);
  EXPECT_EQ(ConsoleRows()[2], "Are You Sure That You Wish To Continue (Y/N)? N");
  EXPECT_EQ(ConsoleRows()[4], "Data File NOT Modified.");
  EXPECT_EQ(dir_.Read("VELDRIX.DAT"), OldRecord(1));
  EXPECT_FALSE(dir_.Exists("DAT.OLD"));
}

TEST_F(Upgrade03, NothingChangesWhenItCannotRun) {
  // What goes by the name DAT.OLD: an earlier run's file, or one that
  // exists but cannot be read (a link whose share is gone, a directory, a
  // file without read permission). Any of them stops the upgrade, and none
  // is ever replaced.
  enum class Old { None, File, DanglingLink, Directory, Unreadable };
  struct Case {
    const char* name;
    Old datOld;
    bool veldrixDat;
    const char* message;
  };
  const char* again = "This Program Has Already Been Run Before.  Rename DAT.OLD To VELDRIX.DAT,";
  const Case cases[] = {
      {"second run", Old::File, true, again},
      {"DAT.OLD a link leading nowhere", Old::DanglingLink, true, again},
      {"DAT.OLD a directory", Old::Directory, true, again},
      {"DAT.OLD unreadable", Old::Unreadable, true, again},
      {"no old file", Old::None, false, "VELDRIX.DAT Doesn't Exist!  Terminating Program, No Changes Made."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    ChangeDir here(dir.path());
    platform::ConsoleReset();
    if (c.datOld == Old::File || c.datOld == Old::Unreadable) dir.Write("DAT.OLD", "old");
    if (c.datOld == Old::Unreadable) {
      ASSERT_EQ(::chmod((dir / "DAT.OLD").c_str(), 0), 0);
    }
    if (c.datOld == Old::DanglingLink) {
      ASSERT_EQ(::symlink("/nonexistent/share/DAT.OLD", "DAT.OLD"), 0);
    }
    if (c.datOld == Old::Directory) dir.MakeDir("DAT.OLD");
    if (c.veldrixDat) dir.Write("VELDRIX.DAT", "current");
    EXPECT_EQ(Run("Y"), 1);
    std::vector<std::string> screen = ConsoleRows();
    EXPECT_NE(std::find(screen.begin(), screen.end(), c.message), screen.end());
    EXPECT_FALSE(dir.Exists("VELDRIX.IDX"));
    if (c.datOld == Old::Unreadable) ::chmod((dir / "DAT.OLD").c_str(), 0644);
    EXPECT_EQ(dir.Read("DAT.OLD"), c.datOld == Old::File || c.datOld == Old::Unreadable ? "old" : "");
    EXPECT_EQ(std::filesystem::is_symlink(dir / "DAT.OLD"), c.datOld == Old::DanglingLink);
    EXPECT_EQ(std::filesystem::is_directory(dir / "DAT.OLD"), c.datOld == Old::Directory);
    EXPECT_EQ(dir.Read("VELDRIX.DAT"), c.veldrixDat ? "current" : "");
    platform::LocalKeyboardReset();
  }
}

TEST_F(Upgrade03, ListThatCannotBeCreatedStopsWithTheOldFileRenamed) {
  dir_.Write("VELDRIX.DAT", OldRecord(1));
  dir_.MakeDir("VELDRIX.IDX");  // creating it is refused
  EXPECT_EQ(Run("Y"), 1);
  std::vector<std::string> screen = ConsoleRows();
  EXPECT_EQ(screen.back(), "Unable To Create VELDRIX.IDX!");
  EXPECT_EQ(screen[screen.size() - 2], "Creating VELDRIX.IDX...");
  EXPECT_EQ(dir_.Read("DAT.OLD"), OldRecord(1));
  EXPECT_FALSE(dir_.Exists("VELDRIX.DAT"));
  // The next run tells the sysop to put the old file back.
  platform::ConsoleReset();
  EXPECT_EQ(Run("Y"), 1);
  EXPECT_EQ(ConsoleRows()[2], "This Program Has Already Been Run Before.  Rename DAT.OLD To VELDRIX.DAT,");
}

TEST_F(Upgrade03, ANewerListIsLeftAlone) {
  // The files of a 0.03 or 0.04 list: run on them by mistake, the upgrade
  // would read the comment blocks as old records and overwrite the list.
  dir_.Write("VELDRIX.IDX", std::string(226, 'i'));
  dir_.Write("VELDRIX.DAT", std::string(375, 'c'));
  EXPECT_EQ(Run("Y"), 1);
  EXPECT_EQ(ConsoleRows()[2],
            "VELDRIX.IDX Already Exists!  This List Is v0.03 Or Later, No Changes Made.");
  EXPECT_EQ(dir_.Read("VELDRIX.IDX"), std::string(226, 'i'));
  EXPECT_EQ(dir_.Read("VELDRIX.DAT"), std::string(375, 'c'));
  EXPECT_FALSE(dir_.Exists("DAT.OLD"));
  EXPECT_TRUE(platform::LocalKeyPressed()) << "asked although it cannot run";
}

TEST_F(Upgrade03, NoKeyboardLeftCountsAsNo) {
  dir_.Write("VELDRIX.DAT", OldRecord(1));
  EXPECT_EQ(Run(""), 1);
  EXPECT_FALSE(dir_.Exists("DAT.OLD"));
}

}  // namespace
