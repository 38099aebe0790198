// The Download command on the caller's list screen: the protocol and
// formats menus, the remembered choices, packing with a real zip, the local
// download, and every way it can fail.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <iterator>
#include <regex>

#include "door/context/config.h"
#include "door/export/archivers.h"
#include "door/export/download_command.h"
#include "door/export/formats_menu.h"
#include "door/export/protocol_menu.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "door/term/prompts.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/local_keyboard.h"
#include "tests/export/export_fixture.h"
#include "tests/support/caller_screen.h"
#include "tests/support/console_rows.h"
#include "tests/support/program_run.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"

namespace exporttest {
namespace {

using browsertest::kDown;
using browsertest::kEnter;
using browsertest::kEscape;

const std::string kCreate = kDown + kDown + kDown + kDown + kDown + kEnter;  // with one protocol

class DownloadTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    session::DoorConfig& c = session::WritableConfig();
    c.Archiver = 1;
    c.ListFormats = 0x1F;
    c.PhoneMask = "###-###-####";
    MakeList(6);
    Protocols({{"Zmodem", 'Z', "exit 0"}});
  }

  struct Proto {
    const char* title;
    char key;
    const char* download;
  };
  // The protocol table, on disk as well: a transfer reloads it.
  void Protocols(const std::vector<Proto>& list) {
    session::DoorConfig config = session::TheConfig();
    config.ProtocolCount = static_cast<std::uint8_t>(list.size());
    const auto main = session::EncodeConfig(config);
    std::string bytes(main.begin(), main.end());
    for (const Proto& p : list) {
      session::ProtocolRecord r;
      r.Title = p.title;
      r.HotKey = static_cast<std::uint8_t>(p.key);
      r.DownloadTemplate = p.download;
      const auto encoded = session::EncodeProtocol(r);
      bytes.append(encoded.begin(), encoded.end());
    }
    WriteFile("VELDRIX.CFG", bytes);
    session::WritableConfig().ProtocolCount = config.ProtocolCount;
    session::TheProtocols().FileCount = config.ProtocolCount;
    session::LoadProtocols();
  }

  int Download(const std::string& keys) {
    line.carrier = true;  // the caller of the previous run hung up
    term::TheInput().LastActivity = term::TimerSeconds();
    // A local sysop types at the local keyboard; once the keys are used up
    // the session ends through the inactivity time-out.
    const bool local = session::TheSession().LocalSession;
    if (local) platform::LocalKeyboardPush(keys);
    return Run(local ? "" : keys, [] {
      exporting::DownloadList();
      term::PausePrompt();  // the caller hangs up here once every key is read
    });
  }

  std::string Seen() { return browsertest::Visible(Sent()); }
  bool Shown(const std::string& text) { return Seen().find(text) != std::string::npos; }
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(home)) {
      const std::string n = e.path().filename().string();
      if (n.rfind("VLIST", 0) == 0 || n == "TELIX.FON" || n == "TELEMPHN.FON" || n == "LYNC.PHN" ||
          n == "VELDRIX.TMP")
        names.push_back(n);
    }
    return names;
  }
};

TEST_F(DownloadTest, OneProtocolGoesStraightToTheFormatsBoxWithNewProtocolDimmed) {
  Download("");
  EXPECT_FALSE(Shown("What Protocol Would"));
  EXPECT_EQ(RowText(8).substr(23), "\xB3 Download List In What Formats? \xB3");
  EXPECT_EQ(RowText(10).substr(23), "\xB3     [\xFA\xFA\xFA\xFAPlain Text\xFA\xFA\xFA\xFA] \xFB     \xB3");
  EXPECT_EQ(RowText(16).substr(23), "\xB3     [\xFA\xFA\xFANew Protocol\xFA\xFA\xFA]       \xB3");
  EXPECT_EQ(Cell(34, 16).fore, browsertest::kDim);
  EXPECT_EQ(Cell(35, 10).back, browsertest::kHighlightBack);
  EXPECT_EQ(exporting::TheExport().ChosenProtocol, 'Z');
  // Escape ends as "Abort Download": the list rows come back over the box.
  ClearSent();
  Download(kEscape);
  EXPECT_NE(RowText(10).find("Board 06"), std::string::npos);
}

TEST_F(DownloadTest, TwoProtocolsAskOnceAndRememberTheChoice) {
  Protocols({{"Zmodem", 'Z', "exit 0"}, {"Xmodem", 'X', "exit 0"}});
  Download("x" + kEscape);
  EXPECT_TRUE(Shown("What Protocol Would"));
  EXPECT_TRUE(Shown("Download List In What Formats?"));
  EXPECT_EQ(exporting::TheExport().ChosenProtocol, 'X');
  ClearSent();
  Download(kEscape);
  EXPECT_FALSE(Shown("What Protocol Would"));
  EXPECT_TRUE(Shown("Download List In What Formats?"));
  // "New Protocol" is offered now, and asks again.
  ClearSent();
  Download(kDown + kDown + kDown + kDown + kDown + kDown + kEnter + kDown + kEnter + kEscape);
  EXPECT_TRUE(Shown("What Protocol Would"));
  EXPECT_EQ(exporting::TheExport().ChosenProtocol, 'Z');
}

// Each menu row leaves in one sweep from its left bar: only colour changes
// between the opening bracket and the row's first dot, no cursor move.
TEST_F(DownloadTest, MenuRowsAreDrawnWithoutCursorMovesInside) {
  Protocols({{"Zmodem", 'Z', "exit 0"}, {"Xmodem", 'X', "exit 0"}});
  Download("x" + kEscape);
  const std::string sent = Sent();
  const std::regex row(" {4,5}\\[(\x1b\\[[0-9;]*m)*\xFA");
  const auto rows = std::distance(std::sregex_iterator(sent.begin(), sent.end(), row), std::sregex_iterator());
  EXPECT_EQ(rows, 2 + 8) << "the protocol box's two rows and the formats box's eight";
}

// A redraw request in either menu or at the size question draws the list
// screen again and then the menu or the question, where the caller was.
TEST_F(DownloadTest, RedrawRequestsDrawTheListAndAskAgain) {
  const struct {
    const char* name;
    int protocols;
    std::string keys;
    const char* asked;  // shown once before the redraw and once after
    int highlightRow;   // a menu row still highlighted afterwards, 0 for none
    int rowsDrawn;      // times the list rows were sent
  } cases[] = {
      {"protocol menu", 2, kDown + browsertest::kRedraw, "What Protocol Would", 11, 1},
      {"formats menu", 1, kDown + browsertest::kRedraw, "Download List In What Formats?", 11, 1},
      // The list screen, its rows once more, and the rows again after No.
      {"size question", 1, kCreate + browsertest::kRedraw + "N", "Would You Like To Receive It?", 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.protocols == 2) {
      Protocols({{"Zmodem", 'Z', "exit 0"}, {"Xmodem", 'X', "exit 0"}});
    } else {
      Protocols({{"Zmodem", 'Z', "exit 0"}});
    }
    exporting::ResetExport();
    ClearSent();
    Download(c.keys);
    EXPECT_EQ(browsertest::Occurrences(Seen(), c.asked), 2);
    EXPECT_EQ(browsertest::Occurrences(Seen(), "Board 06"), c.rowsDrawn);
    if (c.highlightRow != 0) {
      EXPECT_EQ(Cell(36, c.highlightRow).back, browsertest::kHighlightBack) << RowText(c.highlightRow);
    }
  }
  EXPECT_TRUE(LogHas("User aborted downloaded."));
}

TEST_F(DownloadTest, EscapeInTheFirstProtocolMenuEndsTheCommand) {
  Protocols({{"Zmodem", 'Z', "exit 0"}, {"Xmodem", 'X', "exit 0"}});
  Download(kEscape);
  EXPECT_TRUE(Shown("What Protocol Would"));
  EXPECT_FALSE(Shown("Download List In What Formats?"));
  EXPECT_EQ(exporting::TheExport().ChosenProtocol, 0);
}

TEST_F(DownloadTest, NoFormatsLeavesNothingToCreate) {
  session::WritableConfig().ListFormats = 0;
  Download(kCreate);
  EXPECT_EQ(RowText(15).substr(30, 18), "Nothing to create!");
  EXPECT_TRUE(Leftovers().empty());
}

// Bits above the five formats name nothing: they are neither shown nor
// counted, so a configuration of only those bits has nothing to create
// and runs no archiver.
TEST_F(DownloadTest, BitsAboveTheFormatsAreIgnored) {
  const struct {
    const char* name;
    std::uint8_t configured;
    bool nothing;
  } cases[] = {{"bits 5-7 only", 0xE0, true}, {"bit 5 only", 0x20, true}, {"text and bit 7", 0x81, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exporting::ResetExport();
    WriteFile("VELDRIX.LOG", "");
    session::WritableConfig().ListFormats = c.configured;
    ClearSent();
    Download(kCreate);
    EXPECT_EQ(exporting::ListFormats() & ~exporting::kAllFormats, 0);
    if (c.nothing) {
      EXPECT_EQ(Cell(51, 10).ch, 'X');
    }
    EXPECT_EQ(RowText(15).substr(30, 18) == "Nothing to create!", c.nothing) << RowText(15);
    EXPECT_EQ(LogHas("Downloading BBS list."), !c.nothing);
    EXPECT_FALSE(LogHas("Error executing archiver"));
  }
}

TEST_F(DownloadTest, TogglingAFormatChangesItsMarkAndLastsTheSession) {
  Download(kEnter);
  EXPECT_EQ(Cell(51, 10).ch, 'X');
  EXPECT_EQ(Cell(51, 10).fore, 12);
  EXPECT_EQ(exporting::ListFormats(), 0x1E);
  ClearSent();
  Download(kDown + kEnter + kEscape);
  ClearSent();
  Download("");
  EXPECT_EQ(Cell(51, 10).ch, 'X');
  EXPECT_EQ(Cell(51, 11).ch, 'X');
  EXPECT_EQ(Cell(51, 12).ch, 0xFB);
  EXPECT_EQ(Cell(51, 12).fore, 10);
}

TEST_F(DownloadTest, RemoteCallerWithoutProtocolsIsTurnedAway) {
  Protocols({});
  Download("");
  EXPECT_EQ(RowText(22).substr(0, 45), " Sorry, Your SysOp Has Disabled This Feature.");
  EXPECT_FALSE(Shown("Download List In What Formats?"));
}

TEST_F(DownloadTest, ShortPhoneSwitchFollowsTheMask) {
  const struct {
    const char* mask;
    bool shortPhone;
  } cases[] = {{"(###) ###-####", true}, {"###-###-####", true}, {"###-###-###", false}, {"", false}, {"###-####", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(exporting::ShortPhoneFor(c.mask), c.shortPhone);
  }
}

TEST_F(DownloadTest, LocalDownloadMovesTheArchiveToTheDirectory) {
  LocalCaller();
  Protocols({});
  // The directory field takes 32 characters.
  std::string target = "/tmp/vdl-XXXXXX";
  ASSERT_NE(::mkdtemp(target.data()), nullptr);
  WriteFile("BBS.AD", "Host ad\r\n");
  Download(kCreate + "Y" + target + kEnter);
  const std::string archive = target + "/VLIST.ZIP";
  ASSERT_TRUE(std::filesystem::exists(archive)) << LogText() << testsupport::ConsoleRows()[21];
  EXPECT_EQ(testsupport::RunShell("unzip -Z1 '" + archive + "' | sort | tr '\\n' ' ' > '" + home + "names'"), 0);
  EXPECT_EQ(HomeFile("names"), "BBS.AD LYNC.PHN TELEMPHN.FON TELIX.FON VLIST.ASC VLIST.FON ");
  EXPECT_TRUE(Leftovers().empty()) << Leftovers()[0];
  EXPECT_EQ(HomeFile("BBS.AD"), "Host ad\r\n");
  EXPECT_TRUE(LogHas("User downloaded file locally to directory " + target + "/."));
  EXPECT_TRUE(LogHas("Downloading BBS list."));
  std::filesystem::remove_all(target);
}

// A door killed while its archiver ran leaves BBS.AD.KEEP in place of the
// host's BBS.AD; the next download puts it back, and packs it.
TEST_F(DownloadTest, AHostAdLeftAsItsCopyComesBack) {
  LocalCaller();
  Protocols({});
  WriteFile("BBS.AD.KEEP", "Host ad\r\n");
  std::string target = "/tmp/vdl-XXXXXX";
  ASSERT_NE(::mkdtemp(target.data()), nullptr);
  Download(kCreate + "Y" + target + kEnter);
  EXPECT_EQ(HomeFile("BBS.AD"), "Host ad\r\n");
  EXPECT_FALSE(std::filesystem::exists(home + "BBS.AD.KEEP"));
  EXPECT_EQ(testsupport::RunShell("unzip -Z1 '" + target + "/VLIST.ZIP' | grep -qx BBS.AD"), 0);
  std::filesystem::remove_all(target);
}

TEST_F(DownloadTest, LocalDownloadToTheHomeItselfKeepsTheArchive) {
  LocalCaller();
  Protocols({});
  // The home spelt other ways: a relative path is taken from the home,
  // wherever the door was started.
  const std::string self = std::filesystem::path(home).parent_path().filename().string();
  testsupport::ChangeDir elsewhere("/");
  for (const std::string& typed : {std::string("./"), std::string("."), "../" + self}) {
    SCOPED_TRACE(typed);
    WriteFile("VELDRIX.LOG", "");
    Download(kCreate + "Y" + typed + kEnter);
    ASSERT_TRUE(std::filesystem::exists(home + "VLIST.ZIP")) << LogText();
    EXPECT_EQ(testsupport::RunShell("unzip -Z1 '" + home + "VLIST.ZIP' | sort | tr '\\n' ' ' > '" + home + "names'"), 0);
    EXPECT_EQ(HomeFile("names"), "LYNC.PHN TELEMPHN.FON TELIX.FON VLIST.ASC VLIST.FON ");
    EXPECT_TRUE(LogHas("User downloaded file locally to directory " + home + ".")) << LogText();
    EXPECT_EQ(testsupport::ConsoleRows()[21].substr(1, 18), "Transfer Complete.");
    std::filesystem::remove(home + "VLIST.ZIP");
  }
}

// A path is taken as typed: "~/" from $HOME, a relative one from the door's
// home (never from the directory the door happened to start in), and the
// log names the directory really used.
TEST_F(DownloadTest, LocalDownloadTakesThePathAsTyped) {
  LocalCaller();
  Protocols({});
  std::string sibling = std::filesystem::path(home).parent_path().parent_path().string() + "/vdl-XXXXXX";
  ASSERT_NE(::mkdtemp(sibling.data()), nullptr);
  std::filesystem::create_directories(home + "sub");
  std::filesystem::create_directories(sibling + "/user");
  testsupport::ScopedEnv env;
  env.Set("HOME", sibling + "/user");
  const std::string name = std::filesystem::path(sibling).filename().string();
  const struct {
    std::string typed;
    std::string used;  // with its trailing slash
  } cases[] = {
      {"sub", home + "sub/"},
      {"../" + name, sibling + "/"},
      {"./sub/../../" + name + "/user", sibling + "/user/"},
      {"~/", sibling + "/user/"},
      {"~", sibling + "/user/"},
  };
  testsupport::ChangeDir elsewhere(sibling);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteFile("VELDRIX.LOG", "");
    Download(kCreate + "Y" + c.typed + kEnter);
    EXPECT_TRUE(std::filesystem::exists(c.used + "VLIST.ZIP")) << LogText();
    EXPECT_TRUE(LogHas("User downloaded file locally to directory " + c.used + ".")) << LogText();
    std::filesystem::remove(c.used + "VLIST.ZIP");
  }
  std::filesystem::remove_all(sibling);
}

TEST_F(DownloadTest, LocalDownloadRefusalsRemoveTheArchive) {
  LocalCaller();
  Protocols({});
  const struct {
    std::string keys;
    const char* logged;
  } cases[] = {
      {kCreate + "N", "User aborted downloaded."},
      {kCreate + "Y" + kEscape, "User aborted download."},
      {kCreate + "Y" + "/no/such/dir" + kEnter, "User aborted download."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteFile("VELDRIX.LOG", "");
    Download(c.keys);
    EXPECT_TRUE(LogHas("Downloading BBS list."));
    EXPECT_TRUE(LogHas(c.logged));
    EXPECT_TRUE(Leftovers().empty()) << Leftovers()[0];
  }
}

TEST_F(DownloadTest, ArchiverMissingOrFailingSendsNothingAndCleansUp) {
  std::filesystem::create_directories(home + "bin");
  WriteFile("bin/zip", "#!/bin/sh\nexit 9\n");
  ::chmod((home + "bin/zip").c_str(), 0755);
  const struct {
    std::string path;
    int archiver;
    const char* message;
    const char* logged;
  } cases[] = {
      {home + "missing/", 1, "ERROR: Archiver File Not Found.", "Error executing archiver (Error Code: 2)."},
      {home + "bin/", 1, "Error While Archiving List (ExitCode 9).", "Error executing archiver (Exit Code: 9)."},
      {"", 0, "ERROR: Error Executing Archiver.", "No archiver is configured (Archiver 0)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    session::WritableConfig().ArchiverPath = c.path;
    session::WritableConfig().Archiver = static_cast<std::uint8_t>(c.archiver);
    ClearSent();
    Download(kCreate);
    EXPECT_EQ(RowText(22).substr(1, std::string(c.message).size()), c.message);
    EXPECT_EQ(Cell(51, 15).ch, 'F');  // "Fail" over "WAIT"
    EXPECT_FALSE(Shown("Would You Like To Receive It?"));
    EXPECT_TRUE(LogHas(c.logged));
    EXPECT_TRUE(Leftovers().empty()) << Leftovers()[0];
  }
}

// An archiver that reports success without writing the archive: taken as
// a lack of memory, and the list files it should have moved are removed.
TEST_F(DownloadTest, ArchiverThatMakesNoArchiveLeavesNothingBehind) {
  std::filesystem::create_directories(home + "bin");
  WriteFile("bin/zip", "#!/bin/sh\nexit 0\n");
  ::chmod((home + "bin/zip").c_str(), 0755);
  session::WritableConfig().ArchiverPath = home + "bin/";
  Download(kCreate);
  EXPECT_EQ(RowText(22).substr(1, 43), "Not Enough Memory To Run External Archiver.");
  EXPECT_EQ(RowText(15).substr(50, 5), "Done!");
  EXPECT_FALSE(Shown("Would You Like To Receive It?"));
  EXPECT_TRUE(LogHas("Not enough memory to run external archiver."));
  EXPECT_TRUE(Leftovers().empty()) << Leftovers()[0];
}

TEST_F(DownloadTest, FailedWriterIsSkippedAndUncheckedNextTime) {
  ASSERT_EQ(::mkdir((home + "TELIX.FON").c_str(), 0755), 0);
  Download(kCreate);  // the caller hangs up at the size question
  EXPECT_EQ(RowText(12).substr(50, 5), "Fail ");
  EXPECT_EQ(RowText(10).substr(50, 5), "\xFE\xFE\xFE\xFE\xFE");
  EXPECT_FALSE(exporting::TestBit(exporting::ListFormats(), 2));
  ClearSent();
  Download(kCreate);
  EXPECT_EQ(RowText(12).substr(50, 4), "Skip");
  EXPECT_EQ(Cell(51, 12).fore, browsertest::kDim);
}

TEST_F(DownloadTest, AllFormatsFailingLeavesNothingToSend) {
  session::WritableConfig().ListFormats = 0x04;
  ASSERT_EQ(::mkdir((home + "TELIX.FON").c_str(), 0755), 0);
  Download(kCreate);
  EXPECT_EQ(RowText(17).substr(26, 16), "Nothing To Send!");
}

TEST_F(DownloadTest, ProtocolMissingOrFailingIsToldAndLogged) {
  const struct {
    const char* download;
    const char* message;
    const char* logged;
  } cases[] = {
      {"no-such-protocol *F", "ERROR: External Protocol File Not Found.",
       "Error executing external protocol (Error Code: 2)."},
      {"exit 5", "Error In Transfer (ExitCode 5).", "Error executing external protocol (Exit Code: 5)."},
      {"test -f *F", "Transfer Complete.", "[Zmodem]  User downloaded "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.download);
    Protocols({{"Zmodem", 'Z', c.download}});
    ClearSent();
    Download(kCreate + "Y");
    EXPECT_TRUE(Shown("One Moment, Loading External Protocol..."));
    EXPECT_EQ(RowText(22).substr(1, std::string(c.message).size()), c.message) << RowText(22);
    EXPECT_TRUE(LogHas(c.logged));
    EXPECT_TRUE(Leftovers().empty()) << Leftovers()[0];
    EXPECT_EQ(store::TheList().Count, 6);
  }
}

}  // namespace
}  // namespace exporttest

namespace exporttest {
namespace {

// The message row is cleared in black before the message, whatever the
// last highlight left set: an xterm-class terminal fills what ESC [K
// clears with the current background, and the sysop's console does too.
TEST_F(DownloadTest, TheLoadingMessageStandsOnABlackRow) {
  Protocols({{"Zmodem", 'Z', "exit 0"}});
  Download(kCreate + "Y");
  const std::string sent = Sent();
  const std::string message = "Loading External Protocol...";
  const std::size_t at = browsertest::Visible(sent).find(message);
  ASSERT_NE(at, std::string::npos);
  // The caller's screen at the moment the protocol starts.
  std::size_t end = 0;
  for (std::size_t seen = 0; end < sent.size() && seen < at + message.size(); ++end) {
    if (sent[end] == '\x1b') {
      while (end < sent.size() && !std::isalpha(static_cast<unsigned char>(sent[end]))) ++end;
    } else {
      ++seen;
    }
  }
  testsupport::CallerScreen then;
  then.Feed(sent.substr(0, end));
  ASSERT_NE(then.RowText(22).find(message), std::string::npos);
  for (int x = 45; x <= 80; ++x) EXPECT_EQ(then.At(x, 22).back, 0) << "column " << x;
}

TEST_F(DownloadTest, ArchiverCommandLines) {
  session::WritableConfig().ListFileName = "VLIST";
  const std::string h = home;
  const struct {
    int type;
    const char* path;
    std::string command;
  } cases[] = {
      {1, "", "zip -q -m -j " + h + "VLIST.ZIP -@ < " + h + "VELDRIX.TMP >/dev/null"},
      {2, "", "arj m -y -e " + h + "VLIST.ARJ !" + h + "VELDRIX.TMP >/dev/null"},
      {3, "", "cd " + h + " && sed 's|.*/||' VELDRIX.TMP | xargs -d '\\n' lha mq2 VLIST.LZH >/dev/null"},
      {4, "", "rar m -ep -inul -y " + h + "VLIST.RAR @" + h + "VELDRIX.TMP"},
      {4, "\\opt\\rar\\", "/opt/rar/rar m -ep -inul -y " + h + "VLIST.RAR @" + h + "VELDRIX.TMP"},
      {1, "/opt/my tools", "'/opt/my tools/zip' -q -m -j " + h + "VLIST.ZIP -@ < " + h + "VELDRIX.TMP >/dev/null"},
      {0, "", ""},
      {5, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    session::WritableConfig().ArchiverPath = c.path;
    EXPECT_EQ(exporting::ArchiverCommand(c.type), c.command);
  }
}

}  // namespace
}  // namespace exporttest
