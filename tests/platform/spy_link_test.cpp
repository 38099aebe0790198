// The door's end of the spy link in-process, with a viewer that speaks the
// wire format by hand: framing, the console screen, keys only, and who may
// attach.
#include "platform/spy_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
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

// Keys go in messages within the payload limit, however many there are
// (a paste), and an extended key's two bytes are never cut apart.
TEST(SpyReaderTest, KeysAreSplitIntoMessagesWithinTheLimit) {
  std::string atTheCut(kSpyMaxPayload - 1, 'a');
  atTheCut += std::string("\0\x48", 2) + "z";
  const struct {
    const char* name;
    std::string keys;
    std::size_t messages;
    std::size_t firstLength;
  } cases[] = {
      {"none", "", 0, 0},
      {"a few", "abc", 1, 3},
      {"exactly the limit", std::string(kSpyMaxPayload, 'k'), 1, kSpyMaxPayload},
      {"a paste of 8500", std::string(8500, 'p'), 2, kSpyMaxPayload},
      {"a paste of 70000", std::string(70000, 'q'), 9, kSpyMaxPayload},
      {"an extended key at the cut", atTheCut, 2, kSpyMaxPayload - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> encoded = EncodeSpyKeys(c.keys);
    ASSERT_EQ(encoded.size(), c.messages);
    SpyReader reader;
    std::string joined;
    for (const std::string& m : encoded) reader.Feed(m.data(), m.size());
    SpyMessage message;
    for (std::size_t i = 0; i < c.messages; ++i) {
      ASSERT_TRUE(reader.Next(message));
      EXPECT_EQ(message.type, kSpyKeys);
      EXPECT_LE(message.payload.size(), kSpyMaxPayload);
      if (i == 0) {
        EXPECT_EQ(message.payload.size(), c.firstLength);
      }
      joined += message.payload;
    }
    EXPECT_FALSE(reader.Broken());
    EXPECT_EQ(joined, c.keys);
  }
}

// Many small messages fed in pieces come out whole and in order, and the
// reader keeps no more than what is still to be taken.
TEST(SpyReaderTest, ABurstOfSmallMessagesIsReadInPlace) {
  std::string stream;
  for (int i = 0; i < 20000; ++i) stream += EncodeSpyMessage(kSpyKeys, std::to_string(i % 10));
  SpyReader reader;
  SpyMessage message;
  std::string keys;
  for (std::size_t at = 0; at < stream.size(); at += 1000) {
    reader.Feed(stream.data() + at, std::min<std::size_t>(1000, stream.size() - at));
    while (reader.Next(message)) keys += message.payload;
    EXPECT_LT(reader.Waiting(), 4u);
  }
  ASSERT_EQ(keys.size(), 20000u);
  EXPECT_EQ(keys.substr(0, 12), "012345678901");
  EXPECT_EQ(reader.Waiting(), 0u);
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

// A flood from a viewer is taken a bounded share at each look: the door's
// wait goes on between them, and every key arrives, in order.
TEST_F(SpyLinkTest, AFloodOfKeysIsReadABoundedShareAtATime) {
  ASSERT_TRUE(SpyListen(path, 3));
  int viewer = ConnectTo(path);
  ASSERT_GE(viewer, 0);
  DoorLooks();
  ASSERT_TRUE(SpyViewerAttached());
  int size = 1 << 20;
  ::setsockopt(viewer, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  std::string flood;
  for (int i = 0; i < 100000; ++i) flood += EncodeSpyMessage(kSpyKeys, std::string(1, static_cast<char>('a' + i % 26)));
  std::thread sender([&] { (void)!::send(viewer, flood.data(), flood.size(), 0); });
  std::string typed;
  // Real time, however loaded the machine: the sender may start late.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int look = 0; typed.size() < 100000 && std::chrono::steady_clock::now() < deadline; ++look) {
    TakeViewerKeys();
    int waiting = 0;  // counted without another look at the viewer
    while (LocalPeekKey(waiting) >= 0) ++waiting;
    EXPECT_LE(static_cast<std::size_t>(waiting) * 4, kSpyReadPerLook + 4096) << "look " << look;
    for (int i = 0; i < waiting; ++i) typed += static_cast<char>(LocalReadKey());
    if (waiting == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sender.join();
  ASSERT_EQ(typed.size(), 100000u);
  EXPECT_EQ(typed.substr(0, 27), "abcdefghijklmnopqrstuvwxyza");
  EXPECT_TRUE(SpyViewerAttached());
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

  // A plain file of that name is the sysop's: no spy link, the file stays,
  // and the door says why.
  std::ofstream(path) << "keep me";
  std::string why;
  EXPECT_FALSE(SpyListen(path, 3, &why));
  EXPECT_EQ(why, path + " is not a socket; it was left alone");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  std::filesystem::remove(path);

  // A live socket belongs to another door on the node.
  int live = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(live, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(live, 1), 0);
  why.clear();
  EXPECT_FALSE(SpyListen(path, 3, &why));
  EXPECT_EQ(why, path + " is a socket in use (another door on the node?); it was not replaced");
  ::close(live);
}

// The viewer attaches only to a socket itself, served by its own user or
// root: a link or a file in its place (a home others can write to) is
// refused with the reason.
TEST_F(SpyLinkTest, TheViewerRefusesWhatIsNotTheDoorsOwnSocket) {
  const std::string elsewhere = dir.path() + "ELSEWHERE.SOCK";
  ASSERT_TRUE(SpyListen(elsewhere, 3));
  ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
  std::string error;
  {
    SpyClient client;
    EXPECT_FALSE(client.Connect(path, error));
    EXPECT_EQ(error, path + " is a symbolic link, not a door's spy socket: not attaching");
  }
  std::filesystem::remove(path);
  std::ofstream(path) << "not a socket";
  {
    SpyClient client;
    EXPECT_FALSE(client.Connect(path, error));
    EXPECT_EQ(error, path + " is not a socket, not a door's spy socket: not attaching");
  }
  {
    SpyClient client;  // the door's own socket is fine
    EXPECT_TRUE(client.Connect(elsewhere, error)) << error;
  }
}

// A socket served by a program of another user (not root) gets none of
// the sysop's keys.
TEST_F(SpyLinkTest, TheViewerRefusesASocketOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    if (::setuid(65534) != 0) ::_exit(2);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) ::_exit(3);
    (void)!::write(ready[1], "r", 1);
    int peer = ::accept(fd, nullptr, nullptr);
    char buffer[64];
    while (peer >= 0 && ::read(peer, buffer, sizeof buffer) > 0) {
    }
    ::_exit(0);
  }
  char r = 0;
  ASSERT_EQ(::read(ready[0], &r, 1), 1);
  std::string error;
  {
    SpyClient client;
    EXPECT_FALSE(client.Connect(path, error));
  }
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(error, "the program at " + path + " runs as user 65534, neither you nor root: not attaching "
                   "(your keys would go to it)");
}

}  // namespace
