// ANSI advertisements: upload by a protocol that writes a transfer log,
// or by a local copy; stored once under DATA by CRC-32; viewed from the
// entry; every refusal.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "door/context/config.h"
#include "door/export/ansi_ads.h"
#include "door/export/transfer_log.h"
#include "door/records/hex_id.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "door/term/prompts.h"
#include "platform/environment.h"
#include "platform/local_keyboard.h"
#include "tests/export/export_fixture.h"
#include "tests/support/caller_screen.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_viewer.h"

namespace exporttest {
namespace {

const std::string kAd = "\x1b[1;33mCall The Harbour!\x1b[0m\r\n";

// A stand-in protocol: receives the file named by FAKE_NAME with the bytes
// of FAKE_FROM into its directory argument and writes the log line the
// FAKE_ variables describe.
const char* const kFakeProtocol =
    "#!/bin/sh\n"
    "[ -n \"$FAKE_FROM\" ] && cp \"$FAKE_FROM\" \"$1$FAKE_NAME\"\n"
    "[ -n \"$FAKE_LINK\" ] && ln -s \"$FAKE_LINK\" \"$1$FAKE_NAME\"\n"
    "[ -n \"$FAKE_NOLOG\" ] || echo \"$FAKE_STATUS $FAKE_BYTES 2400 bps 240 cps 0 errors 0 1024 "
    "${FAKE_PATH:-$1$FAKE_NAME} -1\" > \"$DSZLOG\"\n"
    "exit ${FAKE_EXIT:-0}\n";

testsupport::FakeLine* gLine = nullptr;
int gAnswers = 0;

// The caller presses a key whenever the door waits with nothing typed (a
// transfer throws away what was typed before it), and hangs up after a few.
void AnswerThenHangUp() {
  if (gLine == nullptr || gLine->InputPending()) return;
  if (++gAnswers <= 3) {
    gLine->Type(" ");
  } else {
    gLine->DropCarrier();
  }
}

class AnsiAdsTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    MakeList(3);
    ASSERT_TRUE(std::filesystem::create_directories(home + "DATA"));
    std::filesystem::create_directories(home + "bin");
    WriteFile("bin/fakeup", kFakeProtocol);
    ::chmod((home + "bin/fakeup").c_str(), 0755);
    WriteFile("ad.ans", kAd);
    env.Set("PATH", home + "bin:" + platform::GetEnv("PATH"));
    env.Set("DSZLOG", home + "DSZLOG.TXT");
    Fake("FROM", home + "ad.ans");
    Fake("NAME", "HARBOUR.ANS");
    Fake("STATUS", "Z");
    Fake("BYTES", std::to_string(kAd.size()));
    Protocol("fakeup *D");
  }
  void Fake(const std::string& name, const std::string& value) { env.Set("FAKE_" + name, value); }
  void Protocol(const std::string& upload) {
    session::DoorConfig config = session::TheConfig();
    config.ProtocolCount = 1;
    session::ProtocolRecord r;
    r.Title = "Zmodem";
    r.HotKey = 'Z';
    r.UploadTemplate = upload;
    r.UploadCode = 'Z';
    const auto main = session::EncodeConfig(config);
    const auto rec = session::EncodeProtocol(r);
    WriteFile("VELDRIX.CFG", std::string(main.begin(), main.end()) + std::string(rec.begin(), rec.end()));
    session::WritableConfig().ProtocolCount = 1;
    session::TheProtocols().FileCount = 1;
    session::LoadProtocols();
  }
  // The upload's result; -1 when the session ended on the way.
  int Upload(int i, const std::string& localKeys = "") {
    int result = -1;
    Answered([&] { result = exporting::UploadAd(i); }, localKeys);
    return result;
  }
  void Answered(const std::function<void()>& fn, const std::string& localKeys = "") {
    line.carrier = true;
    term::TheInput().LastActivity = term::TimerSeconds();
    if (!localKeys.empty()) platform::LocalKeyboardPush(localKeys + " ");
    gLine = &line;
    gAnswers = 0;
    session::WritableConfig().InactivityTimeout = 600;
    term::SetStatusLineRedraw(AnswerThenHangUp);
    testsupport::WatchingSysop sysop;  // the status line, and with it the answers, every second
    testsupport::ExitCodeOf(fn);
    term::SetStatusLineRedraw(nullptr);
    gLine = nullptr;
  }
  bool Shown(const std::string& text) { return browsertest::Visible(Sent()).find(text) != std::string::npos; }
  std::vector<std::string> DataFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(home + "DATA")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string AdFile() { return store::HexId(exporting::Crc32(kAd)) + ".DAT"; }

  testsupport::ScopedEnv env;
};

TEST_F(AnsiAdsTest, UploadedAdIsStoredByItsCrcAndSharedBetweenBoards) {
  EXPECT_EQ(Upload(2), 0);
  EXPECT_TRUE(Shown(" File Transfer Protocol: Zmodem"));
  EXPECT_TRUE(Shown(" File Name : HARBOUR.ANS"));
  EXPECT_TRUE(Shown(" File Size : " + std::to_string(kAd.size()) + " bytes"));
  EXPECT_TRUE(Shown(" CPS       : 240"));
  EXPECT_TRUE(Shown(" Transfer Complete."));
  EXPECT_EQ(Entry(2).AdId, exporting::Crc32(kAd));
  EXPECT_EQ(DataFiles(), std::vector<std::string>{AdFile()});
  EXPECT_EQ(HomeFile("DATA/" + AdFile()), kAd);
  store::BbsRecord saved;
  ASSERT_EQ(store::ReadIdxRecord(store::IdxPath(), 2, saved), 0);
  EXPECT_EQ(saved.AdId, exporting::Crc32(kAd));
  EXPECT_TRUE(LogHas("User uploaded ANSI ad for BBS \"Board 02\"."));
  EXPECT_TRUE(LogHas("[Zmodem]  User uploaded " + home + "DATA/HARBOUR.ANS"));
  EXPECT_TRUE(LogHas("fakeup " + home + "DATA/"));
  // The same bytes for another board: one file, the received copy goes.
  ClearSent();
  EXPECT_EQ(Upload(3), 0);
  EXPECT_EQ(Entry(3).AdId, Entry(2).AdId);
  EXPECT_EQ(DataFiles(), std::vector<std::string>{AdFile()});
  EXPECT_FALSE(platform::FileExists(home + "DSZLOG.TXT"));
}

TEST_F(AnsiAdsTest, RefusedUploadsLeaveTheEntryAsItWas) {
  WriteFile("KEEP.TXT", "the door's own file");
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fake;
    int maxAd;
    const char* shown;
    std::vector<std::string> dataLeft;  // besides nothing
  } cases[] = {
      {"wrong status letter", {{"STATUS", "E"}}, 0, " No files received.", {}},
      {"no transfer log", {{"NOLOG", "1"}}, 0, " No files received.", {"HARBOUR.ANS"}},
      {"too large", {}, 10, "The ANSI Ad Can Be No Larger Than 10 Bytes.  Ad Not Processed.", {}},
      {"log names a file outside DATA", {{"PATH", "KEEP"}}, 0, " No files received.", {"HARBOUR.ANS"}},
      {"link out of DATA", {{"FROM", ""}, {"LINK", "KEEP"}}, 0, " No files received.", {"HARBOUR.ANS"}},
      {"protocol failing", {{"EXIT", "4"}}, 0, " Error In Transfer (ExitCode 4).", {"HARBOUR.ANS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [k, v] : c.fake) Fake(k, v == "KEEP" ? home + "KEEP.TXT" : v);
    session::WritableConfig().MaxAdSize = static_cast<std::uint16_t>(c.maxAd);
    ClearSent();
    EXPECT_EQ(Upload(1), 0);
    EXPECT_TRUE(Shown(c.shown)) << browsertest::Visible(Sent());
    EXPECT_EQ(Entry(1).AdId, 0u);
    EXPECT_EQ(DataFiles(), c.dataLeft);
    EXPECT_EQ(HomeFile("KEEP.TXT"), "the door's own file");
    for (const auto& [k, v] : c.fake) env.Unset("FAKE_" + k);
    Fake("FROM", home + "ad.ans");
    Fake("STATUS", "Z");
    std::filesystem::remove_all(home + "DATA");
    std::filesystem::create_directories(home + "DATA");
  }
  EXPECT_TRUE(LogHas("Transfer log names a file outside DATA, ignored: " + home + "KEEP.TXT"));
  EXPECT_TRUE(LogHas("Error executing external protocol (Exit Code: 4)."));
}

TEST_F(AnsiAdsTest, AdOfExactlyTheLimitIsTaken) {
  session::WritableConfig().MaxAdSize = static_cast<std::uint16_t>(kAd.size());
  EXPECT_EQ(Upload(1), 0);
  EXPECT_EQ(Entry(1).AdId, exporting::Crc32(kAd));
}

TEST_F(AnsiAdsTest, ProtocolMissingIsToldAndLogged) {
  Protocol("no-such-receiver *D");
  EXPECT_EQ(Upload(1), 0);
  EXPECT_TRUE(Shown("ERROR: External Protocol File Not Found."));
  EXPECT_TRUE(LogHas("Error executing external protocol (Error Code: 2)."));
}

// The transfer screen's rules fill their rows; a terminal wider than 80
// columns does not wrap after them, and the screen must still stand as it
// does on 80 columns.
TEST_F(AnsiAdsTest, TheTransferScreenLooksTheSameOnA132ColumnTerminal) {
  EXPECT_EQ(Upload(2), 0);
  testsupport::CallerScreen wide(24, 132);
  wide.Feed(Sent());
  EXPECT_EQ(RowText(2), " File Transfer Protocol: Zmodem");
  for (int y = 1; y <= 24; ++y) EXPECT_EQ(wide.RowText(y), RowText(y)) << "row " << y;
}

TEST_F(AnsiAdsTest, WithoutDszlogOrProtocolARemoteCallerIsTurnedAway) {
  env.Unset("DSZLOG");
  EXPECT_EQ(Upload(1), 1);
  EXPECT_EQ(RowText(22).substr(0, 45), " Sorry, Your SysOp Has Disabled This Feature.");
  EXPECT_FALSE(Shown("File Transfer Protocol"));
}

TEST_F(AnsiAdsTest, LocalSysopCopiesAFileWithoutSizeLimit) {
  LocalCaller();
  session::WritableConfig().MaxAdSize = 1;
  // The field takes 32 characters: the file is reached from the current directory.
  testsupport::ChangeDir inHome(home);
  EXPECT_EQ(Upload(1, "ad.ans\r"), 0);
  EXPECT_EQ(Entry(1).AdId, exporting::Crc32(kAd));
  EXPECT_EQ(DataFiles(), std::vector<std::string>{AdFile()});
  EXPECT_EQ(HomeFile("ad.ans"), kAd);  // copied, not moved
  EXPECT_TRUE(LogHas("User uploaded file locally to directory ad.ans."));
  EXPECT_EQ(Upload(2, "missing.ans\r"), 0);
  EXPECT_EQ(Entry(2).AdId, 0u);
  EXPECT_EQ(Upload(2, "\x1b"), 0);
  EXPECT_EQ(Entry(2).AdId, 0u);
}

TEST_F(AnsiAdsTest, ViewShowsTheAdOrForgetsAMissingOne) {
  WriteFile("DATA/" + AdFile(), kAd);
  Entry(1).AdId = exporting::Crc32(kAd);
  Entry(2).AdId = 0x12345678;
  store::SaveEntry(1);
  store::SaveEntry(2);
  bool shown = false;
  Answered([&] { shown = exporting::ViewAd(1); });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Shown("Call The Harbour!"));
  ClearSent();
  Answered([&] { shown = exporting::ViewAd(2); });
  EXPECT_FALSE(shown);
  EXPECT_TRUE(Shown("ERROR:  The ANSI Ad For This BBS Does Not Exist."));
  EXPECT_EQ(Entry(2).AdId, 0u);
  store::BbsRecord saved;
  ASSERT_EQ(store::ReadIdxRecord(store::IdxPath(), 2, saved), 0);
  EXPECT_EQ(saved.AdId, 0u);
  EXPECT_TRUE(LogHas("Unable to open " + home + "DATA/12345678.DAT"));
}

}  // namespace
}  // namespace exporttest
