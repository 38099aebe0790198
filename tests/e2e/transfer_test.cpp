// Downloads and advertisement uploads with the real programs: the door
// packs with zip, arj or lha and sends with lrzsz's sz, while the caller's
// side of the socketpair runs rz (or sz for an upload), also behind a
// telnet client on a telnet line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "door/records/bbs_record.h"
#include "door/records/day_number.h"
#include "platform/clock.h"
#include "tests/support/door_files.h"
#include "tests/support/door_process.h"
#include "tests/support/program_run.h"
#include "tests/support/scoped_env.h"
#include "tests/support/telnet_caller.h"

namespace {

using testsupport::DoorProcess;
namespace fs = std::filesystem;

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "veldrix-xfer-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern + "/";
    fs::create_directories(home + "caller");
    // veldrix-dszlog sits beside the other built programs.
    const char* path = std::getenv("PATH");
    env.Set("PATH", fs::path(testsupport::ProgramPath("veldrix-dszlog")).parent_path().string() + ":" +
                        (path ? path : ""));
    env.Set("DSZLOG", home + "DSZLOG.TXT");
  }
  void TearDown() override {
    fs::remove_all(home);
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(home + name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(home + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Config(const std::string& lines) {
    Write("VELDRIX.CFG",
          testsupport::ConfigFromText("BbsName = \"Test Board\"\nShowLogo = false\n" + lines +
                                      "[protocol]\nTitle = \"Zmodem\"\nHotKey = \"Z\"\nDownloadTemplate = \"sz *F\"\n"
                                      "UploadTemplate = \"veldrix-dszlog *D rz\"\nUploadCode = \"Z\"\n"));
  }
  void DoorSys() {
    testsupport::DoorSysCaller caller;
    caller.baud = "38400";
    Write("DOOR.SYS", testsupport::DoorSysText(caller));
  }
  // Boards "Board 01".. with no comments.
  void List(int count) {
    platform::RealClock clock;
    platform::DateTime now = clock.Now();
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
      store::BbsRecord r;
      r.Name = "Board " + std::string(i < 10 ? "0" : "") + std::to_string(i);
      r.Phone = "555-01" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      r.Created = r.Verified = store::DayNumber(now.year, now.month, now.day);
      r.MinBaud = 1;
      r.MaxBaud = 8;
      r.AddedBy = "Ann Lee";
      auto b = store::EncodeRecord(r);
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    Write("VELDRIX.IDX", bytes);
    Write("VELDRIX.DAT", "");
  }

  // Runs the caller's side of the transfer on the test's end of the line
  // in the caller's directory; its exit code, -1 after a time-out.
  int CallerSide(DoorProcess& door, const std::vector<std::string>& argv, int timeoutMs = 30000) {
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir((home + "caller").c_str()) != 0) _exit(126);
      ::dup2(door.LineFd(), 0);
      ::dup2(door.LineFd(), 1);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The door asks the terminal where its cursor is after a transfer.
  static void AnswerCursorRequest(DoorProcess& door) {
    door.WaitForBytes("\x1b[6n", 4000);
    door.Send("\x1b[1;1R");
  }

  // From the list to the protocol's start: the lists made and packed, the
  // caller takes the archive.
  static void StartDownload(DoorProcess& door) {
    ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
    door.Send("D");
    ASSERT_TRUE(door.WaitFor("Abort Download")) << door.VisibleText();
    door.Send("\x18\x18\x18\x18\x18\r");  // down to "Create Lists"
    ASSERT_TRUE(door.WaitFor("Would You Like To Receive It?", 30000)) << door.VisibleText();
    door.Send("Y");
    ASSERT_TRUE(door.WaitFor("Loading External Protocol...")) << door.VisibleText();
  }

  // From the list to the viewer's upload, with rz listening.
  static void StartAdUpload(DoorProcess& door) {
    ASSERT_TRUE(door.WaitFor("Quit")) << door.VisibleText();
    door.Send("V");
    ASSERT_TRUE(door.WaitFor("Upld ANSI Ad")) << door.VisibleText();
    door.Send("U");
    ASSERT_TRUE(door.WaitFor("Start Sending Your ANSI Ad Now")) << door.VisibleText();
    // rz is listening once its ZRINIT header arrives.
    ASSERT_TRUE(door.WaitForBytes("\x18" "B01")) << door.VisibleText();
  }

  // After the caller's sz: the door names the file and shows the viewer again.
  static void FinishAdUpload(DoorProcess& door) {
    AnswerCursorRequest(door);
    ASSERT_TRUE(door.WaitFor("Transfer Complete.", 10000)) << door.VisibleText();
    EXPECT_TRUE(door.WaitFor("File Name : NIGHT.ANS")) << door.VisibleText();
    door.Send(" ");
    ASSERT_TRUE(door.WaitFor("View ANSI Ad")) << door.VisibleText();
  }

  // The names in DATA.
  std::vector<std::string> DataFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(home + "DATA")) names.push_back(e.path().filename().string());
    return names;
  }

  static void Quit(DoorProcess& door) {
    door.Send("Q");
    ASSERT_TRUE(door.WaitFor("Are You Sure?")) << door.VisibleText();
    door.Send("Y");
  }

  std::vector<std::string> HomeLeftovers() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(home)) {
      const std::string n = e.path().filename().string();
      if (n.rfind("BBSLIST", 0) == 0 || n == "TELIX.FON" || n == "TELEMPHN.FON" || n == "LYNC.PHN" ||
          n == "VELDRIX.TMP")
        names.push_back(n);
    }
    return names;
  }

  std::string home;
  testsupport::ScopedEnv env;
};

struct ArchiverCase {
  int type;
  const char* archive;
  const char* listCommand;     // lists the archive's names, one a line
  const char* extractCommand;  // unpacks the archive into the current directory
};
void PrintTo(const ArchiverCase& c, std::ostream* os) { *os << c.archive; }

class DownloadTransferTest : public TransferTest, public ::testing::WithParamInterface<ArchiverCase> {};

TEST_P(DownloadTransferTest, ArchiveSentBySzArrivesWholeAndNothingStaysBehind) {
  const ArchiverCase c = GetParam();
  Config("Archiver = " + std::to_string(c.type) + "\nListFormats = 31\n");
  DoorSys();
  List(7);
  Write("BBS.AD", "Call Test Board!\r\n");
  DoorProcess door(home, {});
  StartDownload(door);
  EXPECT_EQ(CallerSide(door, {"rz", "-q"}), 0);
  AnswerCursorRequest(door);
  ASSERT_TRUE(door.WaitFor("Transfer Complete.", 10000)) << door.VisibleText();
  door.Send(" ");
  Quit(door);
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();

  const std::string received = home + "caller/" + c.archive;
  ASSERT_TRUE(fs::exists(received)) << door.VisibleText();
  const std::string listing = home + "listing";
  // arj names the archive it reads before its listing: only the listing counts.
  ASSERT_EQ(testsupport::RunShell("cd '" + home + "caller' && " + c.listCommand + " " + c.archive + " > '" +
                                  listing + "' 2>&1"),
            0);
  const std::string names = Read("listing");
  for (const char* name : {"BBSLIST.ASC", "BBSLIST.FON", "TELIX.FON", "TELEMPHN.FON", "LYNC.PHN", "BBS.AD"}) {
    EXPECT_NE(names.find(name), std::string::npos) << name << "\n" << names;
  }
  EXPECT_EQ(names.find(home), std::string::npos) << "stored with its directory:\n" << names;
  // Unpacked, the files are the door's list files for the seven boards.
  fs::create_directories(home + "caller/out");
  ASSERT_EQ(testsupport::RunShell("cd '" + home + "caller/out' && " + c.extractCommand + " ../" + c.archive +
                                  " >/dev/null 2>&1"),
            0);
  const struct {
    const char* name;
    std::uintmax_t size;
  } files[] = {{"BBSLIST.FON", 101 + 7 * 247}, {"TELIX.FON", 64 + 7 * 86}, {"TELEMPHN.FON", 7 * 131},
               {"LYNC.PHN", 2910}, {"BBS.AD", 18}};
  for (const auto& f : files) {
    EXPECT_EQ(fs::file_size(home + "caller/out/" + f.name), f.size) << f.name;
  }
  const std::string text = Read("caller/out/BBSLIST.ASC");
  EXPECT_EQ(text.substr(0, 52), "\r\n" + std::string(27, ' ') + "ZAV BBS Lister v0.04\xE1\r\n");
  EXPECT_NE(text.find("  BBS   : Board 07"), std::string::npos);
  EXPECT_EQ(Read("caller/out/BBS.AD"), "Call Test Board!\r\n");
  EXPECT_TRUE(HomeLeftovers().empty()) << HomeLeftovers()[0];
  EXPECT_EQ(Read("BBS.AD"), "Call Test Board!\r\n");
  EXPECT_FALSE(fs::exists(home + "BBS.AD.KEEP"));
  const std::string log = Read("VELDRIX.LOG");
  EXPECT_NE(log.find("[Zmodem]  User downloaded"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Archivers, DownloadTransferTest,
                         ::testing::Values(ArchiverCase{1, "BBSLIST.ZIP", "unzip -Z1", "unzip -q"},
                                           ArchiverCase{2, "BBSLIST.ARJ", "arj l", "arj e -y"},
                                           ArchiverCase{3, "BBSLIST.LZH", "lha l", "lha xq"}),
                         [](const auto& info) { return std::string(info.param.archive).substr(8); });

TEST_F(TransferTest, HangUpDuringTheTransferEndsTheDoorWithTheListWhole) {
  Config("Archiver = 1\nListFormats = 31\n");
  DoorSys();
  List(40);
  const std::string before = Read("VELDRIX.IDX");
  DoorProcess door(home, {});
  StartDownload(door);
  door.HangUp();
  EXPECT_EQ(door.Wait(15000), 0) << door.ErrorText();
  EXPECT_EQ(Read("VELDRIX.IDX"), before);
  EXPECT_FALSE(fs::exists(home + "INUSE.FLG"));
  EXPECT_TRUE(HomeLeftovers().empty()) << HomeLeftovers()[0];
  const std::string log = Read("VELDRIX.LOG");
  EXPECT_NE(log.find("Lost carrier."), std::string::npos) << log;
}

// A host ends a node with SIGTERM (and SIGKILL a few seconds later): the
// door passes it on to the protocol, which would otherwise wait for a
// receiver that never comes, and leaves through its forced exit in time.
TEST_F(TransferTest, HostEndingTheDoorDuringATransferEndsTheProtocolToo) {
  Config("Archiver = 1\nListFormats = 1\n");
  DoorSys();
  List(5);
  DoorProcess door(home, {});
  StartDownload(door);
  ASSERT_TRUE(door.WaitForBytes("\x18" "B00")) << door.VisibleText();  // sz's ZRQINIT: it waits for rz
  const auto start = std::chrono::steady_clock::now();
  door.Signal(SIGTERM);
  EXPECT_EQ(door.Wait(4000), 0) << door.ErrorText();
  // The door is gone and nothing of the transfer holds the line any more.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(fs::exists(home + "INUSE.FLG"));
  EXPECT_TRUE(HomeLeftovers().empty()) << HomeLeftovers()[0];
}

TEST_F(TransferTest, AdUploadedBySzThroughTheWrapperIsStoredByCrcAndShown) {
  Config("");
  DoorSys();
  List(3);
  const std::string ad = "\x1b[1;36mThe Night Signal - call now\x1b[0m\r\n";
  {
    std::ofstream(home + "caller/night.ans", std::ios::binary) << ad;
  }
  DoorProcess door(home, {});
  StartAdUpload(door);
  EXPECT_EQ(CallerSide(door, {"sz", "-q", "night.ans"}), 0);
  FinishAdUpload(door);
  door.Send("V");
  ASSERT_TRUE(door.WaitFor("The Night Signal - call now")) << door.VisibleText();
  door.Send(" ");
  door.Send("R");
  Quit(door);
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();

  // Stored under DATA by its CRC-32, nothing else left there.
  const std::vector<std::string> data = DataFiles();
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].size(), 12u);  // eight hex digits + ".DAT"
  EXPECT_EQ(Read("DATA/" + data[0]), ad);
  const std::string idx = Read("VELDRIX.IDX");
  store::BbsRecord first = store::DecodeRecord(reinterpret_cast<const std::uint8_t*>(idx.data()));
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", first.AdId);
  EXPECT_EQ(data[0], std::string(hex) + ".DAT");
  EXPECT_FALSE(fs::exists(home + "DSZLOG.TXT"));
  const std::string log = Read("VELDRIX.LOG");
  EXPECT_NE(log.find("veldrix-dszlog " + home + "DATA/UPLOAD1/ rz"), std::string::npos) << log;
}

// Bytes a telnet line must carry untouched once unescaped: 0xFF alone, in
// pairs and before command bytes, CR NUL, CR LF, and the rest of the range.
std::string BinaryBytes(std::size_t size) {
  std::string bytes = std::string("\xFF\xFF\xFF\xFB\x01\xFF\xFA\r\0\r\n\xFF\xF0", 13);
  std::uint32_t seed = 12345;
  while (bytes.size() < size) {
    seed = seed * 1103515245u + 12345u;
    const unsigned char c = static_cast<unsigned char>(seed >> 16);
    bytes += static_cast<char>(c % 5 == 0 ? 0xFF : c);
  }
  return bytes;
}

// A telnet line with a UTF-8 caller: sz's bytes reach rz behind the
// caller's telnet client whole, 0xFF included, while the client's own
// commands go on; the door reads its keys again afterwards.
TEST_F(TransferTest, OnATelnetLineTheArchiveArrivesWholeBehindTheCallersTelnetClient) {
  Config("Archiver = 1\nListFormats = 31\n");
  DoorSys();
  List(7);
  const std::string ad = BinaryBytes(6000);
  Write("BBS.AD", ad);
  DoorProcess door(home, {"/T", "/U"});
  door.Send(testsupport::TelnetAcceptance());
  StartDownload(door);
  const testsupport::TelnetRun run = testsupport::RunBehindTelnet(door.LineFd(), home + "caller", {"rz", "-q"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.commands.find("\xFF\xFC\x18"), std::string::npos)
      << "the terminal type asked for during the transfer is refused";
  AnswerCursorRequest(door);
  ASSERT_TRUE(door.WaitFor("Transfer Complete.", 10000)) << door.VisibleText();
  door.Send(" ");
  Quit(door);
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();

  const std::string archive = Read("caller/BBSLIST.ZIP");
  ASSERT_FALSE(archive.empty()) << door.VisibleText();
  EXPECT_NE(archive.find('\xFF'), std::string::npos) << "the archive holds 0xFF to escape";
  fs::create_directories(home + "caller/out");
  ASSERT_EQ(testsupport::RunShell("cd '" + home + "caller/out' && unzip -q ../BBSLIST.ZIP >/dev/null 2>&1"), 0);
  EXPECT_TRUE(Read("caller/out/BBS.AD") == ad) << "BBS.AD changed on the way";
  EXPECT_NE(Read("caller/out/BBSLIST.ASC").find("  BBS   : Board 07"), std::string::npos);
  EXPECT_EQ(fs::file_size(home + "caller/out/LYNC.PHN"), 2910u);
}

TEST_F(TransferTest, OnATelnetLineAnAdUploadedBySzIsStoredByteForByte) {
  Config("");
  DoorSys();
  List(3);
  const std::string ad = "\x1b[1;36mThe Night Signal \xFF\xFF\xFE call now" + std::string("\r\0\r\n", 4) +
                         BinaryBytes(2000) + "\x1b[0m\r\n";
  {
    std::ofstream(home + "caller/night.ans", std::ios::binary) << ad;
  }
  DoorProcess door(home, {"/T"});
  door.Send(testsupport::TelnetAcceptance());
  StartAdUpload(door);
  const testsupport::TelnetRun run =
      testsupport::RunBehindTelnet(door.LineFd(), home + "caller", {"sz", "-q", "night.ans"});
  EXPECT_EQ(run.exitCode, 0);
  FinishAdUpload(door);
  door.Send("R");
  Quit(door);
  EXPECT_EQ(door.Wait(), 0) << door.ErrorText();

  const std::vector<std::string> data = DataFiles();
  ASSERT_EQ(data.size(), 1u);
  EXPECT_TRUE(Read("DATA/" + data[0]) == ad) << "the ad changed on the way";
}

// While the relay runs, a hang-up of the caller or the host's SIGTERM ends
// sz and then the door, through its forced exit, well before a host's
// SIGKILL would come.
TEST_F(TransferTest, OnATelnetLineAHangUpOrTheHostEndsTheTransferAndTheDoor) {
  for (const bool hangUp : {true, false}) {
    SCOPED_TRACE(hangUp ? "hang-up" : "SIGTERM");
    Config("Archiver = 1\nListFormats = 1\n");
    DoorSys();
    List(5);
    DoorProcess door(home, {"/T"});
    door.Send(testsupport::TelnetAcceptance());
    StartDownload(door);
    ASSERT_TRUE(door.WaitForBytes("\x18" "B00")) << door.VisibleText();  // sz's ZRQINIT: it waits for rz
    const auto start = std::chrono::steady_clock::now();
    if (hangUp) {
      door.HangUp();
    } else {
      door.Signal(SIGTERM);
    }
    EXPECT_EQ(door.Wait(4000), 0) << door.ErrorText();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(fs::exists(home + "INUSE.FLG"));
    EXPECT_TRUE(HomeLeftovers().empty()) << HomeLeftovers()[0];
    EXPECT_NE(Read("VELDRIX.LOG").find("Lost carrier."), std::string::npos) << Read("VELDRIX.LOG");
    fs::remove(home + "VELDRIX.LOG");
  }
}

}  // namespace
