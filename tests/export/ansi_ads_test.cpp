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
#include "platform/crc32.h"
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
    "[ -n \"$FAKE_HARD\" ] && ln \"$FAKE_HARD\" \"$1$FAKE_NAME\"\n"
    "[ -n \"$FAKE_EXTRA\" ] && echo extra > \"$1$FAKE_EXTRA\"\n"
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
  std::string AdFile() { return store::HexId(platform::Crc32(kAd)) + ".DAT"; }

  testsupport::ScopedEnv env;
};

TEST_F(AnsiAdsTest, UploadedAdIsStoredByItsCrcAndSharedBetweenBoards) {
  EXPECT_EQ(Upload(2), 0);
  EXPECT_TRUE(Shown(" File Transfer Protocol: Zmodem"));
  EXPECT_TRUE(Shown(" File Name : HARBOUR.ANS"));
  EXPECT_TRUE(Shown(" File Size : " + std::to_string(kAd.size()) + " bytes"));
  EXPECT_TRUE(Shown(" CPS       : 240"));
  EXPECT_TRUE(Shown(" Transfer Complete."));
  EXPECT_EQ(Entry(2).AdId, platform::Crc32(kAd));
  EXPECT_EQ(DataFiles(), std::vector<std::string>{AdFile()});
  EXPECT_EQ(HomeFile("DATA/" + AdFile()), kAd);
  store::BbsRecord saved;
  ASSERT_EQ(store::ReadIdxRecord(store::IdxPath(), 2, saved), 0);
  EXPECT_EQ(saved.AdId, platform::Crc32(kAd));
  EXPECT_TRUE(LogHas("User uploaded ANSI ad for BBS \"Board 02\"."));
  EXPECT_TRUE(LogHas("[Zmodem]  User uploaded " + home + "DATA/UPLOAD1/HARBOUR.ANS"));
  EXPECT_TRUE(LogHas("fakeup " + home + "DATA/UPLOAD1/"));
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
      {"no transfer log", {{"NOLOG", "1"}}, 0, " No files received.", {}},
      {"too large", {}, 10, "The ANSI Ad Can Be No Larger Than 10 Bytes.  Ad Not Processed.", {}},
      {"log names a file outside DATA", {{"PATH", "KEEP"}}, 0, " No files received.", {}},
      {"link out of DATA", {{"FROM", ""}, {"LINK", "KEEP"}}, 0, " No files received.", {}},
      {"protocol failing", {{"EXIT", "4"}}, 0, " Error In Transfer (ExitCode 4).", {}},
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

// Whatever an upload brought that does not become the ad goes: the other
// files of a batch, the file of a refused or failed transfer, and what a
// hang-up right after the transfer left (the forced exit unwinds through
// the upload). A received name of any length is taken.
TEST_F(AnsiAdsTest, EveryFileAnUploadBroughtButTheAdIsRemoved) {
  WriteFile("DATA/OTHER.TXT", "not the upload's");
  const std::string longName = "harbour_lights_advertisement_1996_for_the_whole_coast.ans";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fake;
    bool hangUp;
    bool stored;
  } cases[] = {
      {"a batch of two", {{"EXTRA", "SECOND.BIN"}}, false, true},
      {"a name longer than 50 characters", {{"NAME", longName}}, false, true},
      {"a batch of two, refused", {{"EXTRA", "SECOND.BIN"}, {"STATUS", "E"}}, false, false},
      {"a hang-up after the transfer", {{"EXTRA", "SECOND.BIN"}}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [k, v] : c.fake) Fake(k, v);
    Entry(1).AdId = 0;
    store::SaveEntry(1);
    ClearSent();
    if (c.hangUp) line.DropCarrierAfterSending("\x1b[6n");
    const int result = Upload(1);
    EXPECT_EQ(result, c.hangUp ? -1 : 0);
    EXPECT_EQ(Entry(1).AdId, c.stored ? platform::Crc32(kAd) : 0u) << browsertest::Visible(Sent());
    std::vector<std::string> expected{"OTHER.TXT"};
    if (c.stored) expected.insert(expected.begin(), AdFile());
    EXPECT_EQ(DataFiles(), expected);
    for (const auto& [k, v] : c.fake) env.Unset("FAKE_" + k);
    Fake("NAME", "HARBOUR.ANS");
    Fake("STATUS", "Z");
    std::filesystem::remove(home + "DATA/" + AdFile());
  }
  EXPECT_TRUE(LogHas("[Zmodem]  User uploaded " + home + "DATA/UPLOAD1/" + longName));
}

// A door killed during an upload leaves the node's receiving directory;
// the next start-up on the node removes it, and nothing else.
TEST_F(AnsiAdsTest, LeftoversOfAKilledUploadGoAtTheNextStart) {
  WriteFile("DATA/" + AdFile(), kAd);
  std::filesystem::create_directories(home + "DATA/UPLOAD1/sub");
  WriteFile("DATA/UPLOAD1/PARTIAL.ANS", std::string(1000, 'x'));
  std::filesystem::create_directories(home + "DATA/UPLOAD2");
  WriteFile("DATA/UPLOAD2/RECEIVING.ANS", "another node's upload");
  WriteFile("OUTSIDE.TXT", "kept");
  ASSERT_EQ(::symlink((home + "OUTSIDE.TXT").c_str(), (home + "DATA/UPLOAD1/link").c_str()), 0);
  exporting::ClearUploadLeftovers();
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{AdFile(), "UPLOAD2"}));
  EXPECT_EQ(HomeFile("DATA/UPLOAD2/RECEIVING.ANS"), "another node's upload");
  EXPECT_EQ(HomeFile("OUTSIDE.TXT"), "kept");
}

// The log names what the door stores, never what it removes: a file that
// already is the stored ad stays, a link is stored as a copy of what it
// names (the file it names stays as it was), and a name with control bytes
// reaches the activity log escaped.
TEST_F(AnsiAdsTest, TheNamedFileIsStoredAsACopyUnlessTheUploadBroughtIt) {
  const std::string stored = home + "DATA/" + AdFile();
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fake;
  } cases[] = {
      {"a symbolic link", {{"FROM", ""}, {"LINK", home + "DATA/KEEP.ANS"}}},
      {"a hard link", {{"FROM", ""}, {"HARD", home + "DATA/KEEP.ANS"}}},
      {"the stored ad itself", {{"FROM", ""}, {"PATH", stored}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("DATA/KEEP.ANS", kAd);
    if (std::string(c.name) == "the stored ad itself") WriteFile("DATA/" + AdFile(), kAd);
    for (const auto& [k, v] : c.fake) Fake(k, v);
    Entry(1).AdId = 0;
    store::SaveEntry(1);
    ClearSent();
    EXPECT_EQ(Upload(1), 0);
    EXPECT_TRUE(Shown(" Transfer Complete.")) << browsertest::Visible(Sent());
    EXPECT_EQ(Entry(1).AdId, platform::Crc32(kAd));
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{AdFile(), "KEEP.ANS"}));
    struct stat st;
    ASSERT_EQ(::lstat(stored.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_TRUE(std::filesystem::exists(home + "DATA/KEEP.ANS"));
    EXPECT_EQ(HomeFile("DATA/" + AdFile()), kAd);
    EXPECT_EQ(HomeFile("DATA/KEEP.ANS"), kAd);
    for (const auto& [k, v] : c.fake) env.Unset("FAKE_" + k);
    Fake("FROM", home + "ad.ans");
    std::filesystem::remove(stored);
  }
  Fake("NAME", "ESC\x1b[2JNAME.ANS");
  EXPECT_EQ(Upload(2), 0);
  EXPECT_EQ(Entry(2).AdId, platform::Crc32(kAd));
  const std::string log = LogText();
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_NE(log.find("UPLOAD1/ESC\\x1B[2JNAME.ANS"), std::string::npos) << log;
}

TEST_F(AnsiAdsTest, AdOfExactlyTheLimitIsTaken) {
  session::WritableConfig().MaxAdSize = static_cast<std::uint16_t>(kAd.size());
  EXPECT_EQ(Upload(1), 0);
  EXPECT_EQ(Entry(1).AdId, platform::Crc32(kAd));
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
  // A relative path is taken from the door's home, wherever it started,
  // and the log names the file really used.
  testsupport::ChangeDir elsewhere("/");
  EXPECT_EQ(Upload(1, "ad.ans\r"), 0);
  EXPECT_EQ(Entry(1).AdId, platform::Crc32(kAd));
  EXPECT_EQ(DataFiles(), std::vector<std::string>{AdFile()});
  EXPECT_EQ(HomeFile("ad.ans"), kAd);  // copied, not moved
  EXPECT_TRUE(LogHas("User uploaded file locally to directory " + home + "ad.ans."));
  std::filesystem::remove(home + "DATA/" + AdFile());
  Entry(1).AdId = 0;
  store::SaveEntry(1);
  EXPECT_EQ(Upload(1, "./DATA/../ad.ans\r"), 0);
  EXPECT_EQ(Entry(1).AdId, platform::Crc32(kAd));
  EXPECT_TRUE(LogHas("User uploaded file locally to directory " + home + "ad.ans."));
  EXPECT_EQ(Upload(2, "missing.ans\r"), 0);
  EXPECT_EQ(Entry(2).AdId, 0u);
  EXPECT_EQ(Upload(2, "\x1b"), 0);
  EXPECT_EQ(Entry(2).AdId, 0u);
}

TEST_F(AnsiAdsTest, ViewShowsTheAdOrForgetsAMissingOne) {
  WriteFile("DATA/" + AdFile(), kAd);
  Entry(1).AdId = platform::Crc32(kAd);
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
