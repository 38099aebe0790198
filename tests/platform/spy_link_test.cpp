// The door's end of the spy link in-process, with a viewer that speaks the
// wire format by hand: framing, the console screen, keys only, and who may
// attach.
#include "platform/spy_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fossil_driver.h"
#include "platform/local_keyboard.h"
#include "platform/wait_input.h"
#include "tests/support/fake_line.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace platform;

TEST(SpyReaderTest, CutsTheStreamIntoMessagesAndRefusesAnOversizeOne) {
  std::string stream = EncodeSpyMessage(kSpyKeys, "ab") + EncodeSpyMessage(kSpyShell, "");
  SpyReader reader;
  SpyMessage message;
  reader.Feed(stream.data(), 4);  // a message cut in the middle
  EXPECT_FALSE(reader.Next(message));
  reader.Feed(stream.data() + 4, stream.size() - 4);
  ASSERT_TRUE(reader.Next(message));
  EXPECT_EQ(message.type, kSpyKeys);
  EXPECT_EQ(message.payload, "ab");
  ASSERT_TRUE(reader.Next(message));
  EXPECT_EQ(message.type, kSpyShell);
  EXPECT_FALSE(reader.Next(message));

  SpyReader oversize;
  std::string header = {static_cast<char>(kSpyKeys), static_cast<char>(0xFF), static_cast<char>(0xFF)};
  oversize.Feed(header.data(), header.size());
  EXPECT_FALSE(oversize.Next(message));
  EXPECT_TRUE(oversize.Broken());
}

TEST(SpyScreenTest, TheScreenMessageCarriesCellsCursorAndBlink) {
  ConsoleReset();
  ConsolePutText(1, 25, "status", 0x1F);
  ConsoleGotoXY(5, 7);
  ConsoleShowCursor(false);
  std::string payload = EncodeConsoleScreen();
  ASSERT_EQ(payload.size(), kSpyScreenBytes);
  ConsoleReset();
  ASSERT_TRUE(ApplyConsoleScreen(payload));
  EXPECT_EQ(ConsoleRowText(25).substr(0, 6), "status");
  EXPECT_EQ(ConsoleCellAt(1, 25).attr, 0x1F);
  EXPECT_EQ(TheConsole().cursorX, 5);
  EXPECT_EQ(TheConsole().cursorY, 7);
  EXPECT_FALSE(TheConsole().cursorVisible);
  EXPECT_FALSE(ApplyConsoleScreen(payload.substr(1)));  // a short one changes nothing
  ConsoleReset();
}

// A viewer speaking the wire format by hand.
int ConnectTo(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

class SpyLinkTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  std::string path = dir.path() + "SPY3.SOCK";
  void SetUp() override {
    ConsoleReset();
    LocalKeyboardReset();
  }
  void TearDown() override {
    SpyStop();
    LocalKeyboardReset();
    ConsoleReset();
  }
  // The door looks at its viewers, as its key wait does: a wait that sees
  // the knock, then a look (no more than once a millisecond of the coarse
  // clock, which may step 4 ms at a time).
  static void DoorLooks() {
    SleepMs(10);
    WaitForInput(10);
    LocalKeyPressed();
  }
  static std::vector<SpyMessage> Receive(int fd) {
    SpyReader reader;
    char buffer[8192];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
      reader.Feed(buffer, static_cast<std::size_t>(n));
    std::vector<SpyMessage> messages;
    SpyMessage message;
    while (reader.Next(message)) messages.push_back(message);
    return messages;
  }
};

TEST_F(SpyLinkTest, TheSocketIsTheOwnersOnlyAndGoesAwayAtTheEnd) {
  ASSERT_TRUE(SpyListen(path, 3));
  struct stat info {};
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  SpyStop();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SpyLinkTest, AViewerGetsTheScreenAndItsBytesAreOnlyKeys) {
  ConsolePutText(1, 1, "caller's screen", 0x07);
  ASSERT_TRUE(SpyListen(path, 3));
  int viewer = ConnectTo(path);
  ASSERT_GE(viewer, 0);
  DoorLooks();
  ASSERT_TRUE(SpyViewerAttached());
  std::vector<SpyMessage> got = Receive(viewer);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].type, kSpyScreen);
  EXPECT_EQ(got[0].payload.substr(0, 6), std::string("c\x07" "a\x07l\x07", 6));

  std::string keys = EncodeSpyMessage(kSpyKeys, std::string("x\0\x14", 3));
  ASSERT_EQ(::send(viewer, keys.data(), keys.size(), 0), static_cast<ssize_t>(keys.size()));
  DoorLooks();
  std::string typed;
  while (LocalKeyPressed()) typed += static_cast<char>(LocalReadKey());
  EXPECT_EQ(typed, std::string("x\0\x14", 3));

  // Anything but keys ends the viewer's attachment; nothing of it is used.
  std::string screen = EncodeSpyMessage(kSpyScreen, std::string(kSpyScreenBytes, 'Z'));
  ::send(viewer, screen.data(), screen.size(), 0);
  DoorLooks();
  EXPECT_FALSE(SpyViewerAttached());
  EXPECT_EQ(ConsoleRowText(1).substr(0, 15), "caller's screen");
  EXPECT_FALSE(LocalKeyPressed());
  ::close(viewer);
}

TEST_F(SpyLinkTest, ASecondViewerIsRefusedWithAReason) {
  ASSERT_TRUE(SpyListen(path, 3));
  int first = ConnectTo(path);
  DoorLooks();
  int second = ConnectTo(path);
  DoorLooks();
  std::vector<SpyMessage> got = Receive(second);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, kSpyRefused);
  EXPECT_EQ(got[0].payload, "Node 3 already has a viewer attached.");
  EXPECT_TRUE(SpyViewerAttached());
  ::close(first);
  ::close(second);
}

// The sysop detaches and starts the viewer again at once: the door reads
// the old viewer's end before it answers the new one.
TEST_F(SpyLinkTest, AViewerThatDetachedCanAttachAgainAtOnce) {
  ASSERT_TRUE(SpyListen(path, 3));
  int first = ConnectTo(path);
  DoorLooks();
  ASSERT_TRUE(SpyViewerAttached());
  ::close(first);
  int again = ConnectTo(path);
  DoorLooks();
  std::vector<SpyMessage> got = Receive(again);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].type, kSpyScreen);
  EXPECT_TRUE(SpyViewerAttached());
  ::close(again);
}

// A viewer that fell behind with its reading still gets the shell's own
// screen before the shell takes its terminal.
TEST_F(SpyLinkTest, AViewerBehindWithItsReadingSeesTheShellScreenFirst) {
  testsupport::FakeLine line;
  InstallFossilDriver(&line);
  ASSERT_TRUE(SpyListen(path, 3));
  int viewer = ConnectTo(path);
  DoorLooks();
  ASSERT_TRUE(SpyViewerAttached());
  // The viewer reads nothing while the door's screen changes many times.
  for (int i = 0; i < 400; ++i) {
    ConsolePutText(1, 1, "screen " + std::to_string(i), 0x07);
    RefreshViewers();
  }
  ConsoleClrScr();
  ConsolePutText(1, 1, "Type EXIT to return to Veldrix.", 0x0F);
  std::string lastScreen;
  std::thread sysop([&] {
    SpyReader reader;
    char buffer[8192];
    for (;;) {
      ssize_t n = ::recv(viewer, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      reader.Feed(buffer, static_cast<std::size_t>(n));
      SpyMessage message;
      while (reader.Next(message)) {
        if (message.type == kSpyScreen) lastScreen = message.payload;
        if (message.type == kSpyShell) {
          std::string done = EncodeSpyMessage(kSpyShellDone, std::string(1, '\0'));
          (void)!::send(viewer, done.data(), done.size(), 0);
          return;
        }
      }
    }
  });
  EXPECT_EQ(RunShellAtViewer(), ShellOutcome::Ran);
  sysop.join();
  ASSERT_EQ(lastScreen.size(), kSpyScreenBytes);
  std::string row1;
  for (int x = 0; x < 31; ++x) row1 += lastScreen[static_cast<std::size_t>(x * 2)];
  EXPECT_EQ(row1, "Type EXIT to return to Veldrix.");
  InstallFossilDriver(nullptr);
  ::close(viewer);
}

// The file mode keeps other users out; the peer's credentials are checked
// as well, here with the mode opened up on purpose.
TEST_F(SpyLinkTest, APeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  ASSERT_TRUE(SpyListen(path, 3));
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  pid_t child = ::fork();
  if (child == 0) {
    if (::setuid(65534) != 0) ::_exit(2);
    int fd = ConnectTo(path);
    if (fd < 0) ::_exit(3);
    char buffer[256];
    (void)!::write(pipeFds[1], "c", 1);  // connected
    ssize_t n = ::read(fd, buffer, sizeof buffer);  // blocks until the door answers
    (void)!::write(pipeFds[1], buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    ::_exit(0);
  }
  char connected = 0;
  ASSERT_EQ(::read(pipeFds[0], &connected, 1), 1);
  DoorLooks();
  char buffer[256];
  ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_GT(n, 3);
  EXPECT_EQ(buffer[0], static_cast<char>(kSpyRefused));
  EXPECT_EQ(std::string(buffer + 3, static_cast<std::size_t>(n - 3)),
            "Only the user who runs the door may watch it.");
  EXPECT_FALSE(SpyViewerAttached());
}

TEST_F(SpyLinkTest, AStaleSocketIsReplacedButNothingElseIsTouched) {
  // A socket nobody listens on, as a killed session leaves it.
  int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(stale);
  EXPECT_TRUE(SpyListen(path, 3));
  SpyStop();

  // A plain file of that name is the sysop's: no spy link, the file stays.
  std::ofstream(path) << "keep me";
  EXPECT_FALSE(SpyListen(path, 3));
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  std::filesystem::remove(path);

  // A live socket belongs to another door on the node.
  ASSERT_TRUE(SpyListen(path, 3));
  SpyStop();
}

}  // namespace
