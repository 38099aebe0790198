#include "platform/spy_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/fossil_driver.h"
#include "platform/local_keyboard.h"
#include "platform/wait_input.h"

namespace platform {

namespace {

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// Writes everything, waiting while the socket is full; false when the peer
// has gone.
bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p = {fd, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Reads what is waiting without blocking, at most kSpyReadPerLook bytes
// (the rest is read at the next look); false at the end of the stream or
// on an error.
bool ReadWaiting(int fd, SpyReader& reader) {
  char buffer[4096];
  for (std::size_t read = 0; read < kSpyReadPerLook;) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      reader.Feed(buffer, static_cast<std::size_t>(n));
      read += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
  return true;
}

// The user at the other end of a connection; false when it cannot be told.
bool PeerUid(int fd, uid_t& uid) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  uid = peer.uid;
  return true;
}

// The door and its viewer trust each other only as the same user, or root.
bool PeerTrusted(int fd) {
  uid_t uid = 0;
  return PeerUid(fd, uid) && (uid == ::geteuid() || uid == 0);
}

// The attached spy viewer: it gets the console whenever the door waits and
// its keys go into the local keyboard.
class SpyConnection : public ConsoleViewer {
 public:
  bool Attached() const { return fd_ >= 0; }

  void Attach(int fd) {
    fd_ = fd;
    reader_ = SpyReader{};
    pending_.clear();
    shownChanges_ = ~0ull;
    shownBells_ = TheConsole().bells;
    AttachViewer(this);
    Refresh();
  }

  void Drop() {
    DetachViewer(this);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  void Refresh() override {
    if (fd_ < 0) return;
    // Each screen message is the whole screen, so while the viewer is
    // still reading one, a newer screen simply waits for the next refresh.
    Flush();
    if (fd_ < 0 || !pending_.empty()) return;
    QueueNews();
    Flush();
  }

  int KeyFd() const override { return fd_; }

  void TakeKeys() override {
    if (fd_ < 0) return;
    bool open = ReadWaiting(fd_, reader_);
    SpyMessage message;
    while (fd_ >= 0 && reader_.Next(message)) {
      if (message.type == kSpyKeys) {
        LocalKeyboardPush(message.payload);
      } else if (message.type != kSpyShellDone) {
        Drop();  // not a viewer of ours
      }
    }
    if (fd_ >= 0 && (!open || reader_.Broken())) Drop();
  }

  // The shell runs in the viewer's own terminal; the door waits for its
  // end (or for the viewer or the caller to go away).
  ShellOutcome RunShell() override {
    if (fd_ < 0) return ShellOutcome::NoTerminal;
    // The viewer shows the shell's screen before its terminal goes to the
    // shell, also when it was still reading an older one.
    QueueNews();
    if (!SendAll(fd_, pending_ + EncodeSpyMessage(kSpyShell, ""))) {
      Drop();
      return ShellOutcome::NoTerminal;
    }
    pending_.clear();
    ShellOutcome outcome = ShellOutcome::Ran;
    for (;;) {
      struct pollfd p = {fd_, POLLIN, 0};
      int ready = ::poll(&p, 1, 200);
      if (ready < 0 && errno != EINTR) break;
      if (!TheFossilDriver().Status().Carrier) break;
      if (ready <= 0) continue;
      bool open = ReadWaiting(fd_, reader_);
      SpyMessage message;
      bool done = false;
      while (reader_.Next(message)) {
        if (message.type != kSpyShellDone) continue;  // keys typed meanwhile were the shell's
        unsigned char code = message.payload.empty() ? 0 : static_cast<unsigned char>(message.payload[0]);
        outcome = code == 2 ? ShellOutcome::NotEnoughMemory : code == 1 ? ShellOutcome::Failed : ShellOutcome::Ran;
        done = true;
      }
      if (done) break;
      if (!open || reader_.Broken()) {
        Drop();
        break;
      }
    }
    shownChanges_ = ~0ull;  // the viewer's screen is painted afresh
    return outcome;
  }

 private:
  // The bells and the screen the viewer has not had yet.
  void QueueNews() {
    const Console& console = TheConsole();
    if (console.bells != shownBells_) {
      int bells = console.bells - shownBells_;
      pending_ += EncodeSpyMessage(kSpyBell, std::string(1, static_cast<char>(bells > 255 ? 255 : bells)));
      shownBells_ = console.bells;
    }
    if (console.changes != shownChanges_) {
      pending_ += EncodeSpyMessage(kSpyScreen, EncodeConsoleScreen());
      shownChanges_ = console.changes;
    }
  }

  void Flush() {
    while (!pending_.empty()) {
      ssize_t n = ::send(fd_, pending_.data(), pending_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        pending_.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return;
      } else {
        Drop();
        return;
      }
    }
  }

  int fd_ = -1;
  SpyReader reader_;
  std::string pending_;
  std::uint64_t shownChanges_ = ~0ull;
  int shownBells_ = 0;
};

// The listening socket as a viewer of its own: its descriptor wakes the
// door's waits when a viewer knocks.
class SpyListener : public ConsoleViewer {
 public:
  void Refresh() override {}
  int KeyFd() const override { return fd; }
  bool ShowsConsole() const override { return false; }
  void TakeKeys() override {
    // Only a knock the wait's poll() saw is answered: asked on every look,
    // an idle door's accept() failed thousands of times a minute.
    if (!TakeInputReport(fd)) return;
    for (;;) {
      int peer = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (peer < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // A viewer that has just detached may not have been noticed yet: its
      // end of the stream is read first, so the sysop can attach again.
      connection.TakeKeys();
      if (!PeerTrusted(peer)) {
        Refuse(peer, "Only the user who runs the door may watch it.");
      } else if (connection.Attached()) {
        Refuse(peer, "Node " + std::to_string(node) + " already has a viewer attached.");
      } else {
        connection.Attach(peer);
      }
    }
  }

  int fd = -1;
  int node = 1;
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  SpyConnection connection;

 private:
  static void Refuse(int peer, const std::string& text) {
    SendAll(peer, EncodeSpyMessage(kSpyRefused, text));
    ::close(peer);
  }
};

SpyListener listener;

// A socket left by a session that was killed answers no connection: it is
// removed. Anything else at the path stays, and `why` says what it is.
bool StaleSocket(const std::string& path, std::string& why) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    why = path + " cannot be looked at (" + std::strerror(errno) + ")";
    return false;
  }
  if (!S_ISSOCK(info.st_mode)) {
    why = path + " is not a socket; it was left alone";
    return false;
  }
  sockaddr_un address;
  if (!FillAddress(path, address)) return false;
  int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  bool live = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  int err = errno;
  ::close(probe);
  if (live || err != ECONNREFUSED) {
    why = path + " is a socket in use (another door on the node?); it was not replaced";
    return false;
  }
  if (::unlink(path.c_str()) == 0) return true;
  why = path + " is a stale socket that cannot be removed (" + std::strerror(errno) + ")";
  return false;
}

}  // namespace

std::string EncodeSpyMessage(unsigned char type, std::string_view payload) {
  std::string message;
  message += static_cast<char>(type);
  message += static_cast<char>(payload.size() & 0xFF);
  message += static_cast<char>((payload.size() >> 8) & 0xFF);
  message.append(payload.data(), payload.size());
  return message;
}

std::vector<std::string> EncodeSpyKeys(std::string_view keys) {
  std::vector<std::string> messages;
  std::size_t begin = 0, end = 0;
  while (end < keys.size()) {
    const std::size_t key = keys[end] == '\0' && end + 1 < keys.size() ? 2 : 1;  // 0 + scan code
    if (end + key - begin > kSpyMaxPayload) {
      messages.push_back(EncodeSpyMessage(kSpyKeys, keys.substr(begin, end - begin)));
      begin = end;
    }
    end += key;
  }
  if (end > begin) messages.push_back(EncodeSpyMessage(kSpyKeys, keys.substr(begin, end - begin)));
  return messages;
}

void SpyReader::Feed(const char* bytes, std::size_t count) {
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes, count);
}

bool SpyReader::Next(SpyMessage& message) {
  if (broken_ || Waiting() < 3) return false;
  const char* at = buffer_.data() + start_;
  std::size_t length = static_cast<unsigned char>(at[1]) |
                       static_cast<std::size_t>(static_cast<unsigned char>(at[2])) << 8;
  if (length > kSpyMaxPayload) {
    broken_ = true;
    return false;
  }
  if (Waiting() < 3 + length) return false;
  message.type = static_cast<unsigned char>(at[0]);
  message.payload.assign(at + 3, length);
  start_ += 3 + length;
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  return true;
}

std::string EncodeConsoleScreen() {
  const Console& console = TheConsole();
  std::string payload = ConsoleSaveImage();
  payload += static_cast<char>(console.cursorX);
  payload += static_cast<char>(console.cursorY);
  payload += static_cast<char>(console.cursorVisible ? 1 : 0);
  payload += static_cast<char>(console.blink ? 1 : 0);
  return payload;
}

bool ApplyConsoleScreen(std::string_view payload) {
  if (payload.size() != kSpyScreenBytes) return false;
  ConsoleRestoreImage(payload.substr(0, kConsoleImageBytes));
  int x = static_cast<unsigned char>(payload[kConsoleImageBytes]);
  int y = static_cast<unsigned char>(payload[kConsoleImageBytes + 1]);
  ConsoleWindow(1, 1, kConsoleCols, kConsoleRows);
  if (x >= 1 && x <= kConsoleCols && y >= 1 && y <= kConsoleRows) ConsoleGotoXY(x, y);
  ConsoleShowCursor(payload[kConsoleImageBytes + 2] != 0);
  ConsoleSetBlink(payload[kConsoleImageBytes + 3] != 0);
  return true;
}

std::string SpySocketPath(const std::string& homeDir, int node) {
  return homeDir + "SPY" + std::to_string(node) + ".SOCK";
}

bool SpyListen(const std::string& path, int node, std::string* why) {
  if (listener.fd >= 0) return true;
  sockaddr_un address;
  std::string found;
  if (!FillAddress(path, address)) {
    found = path + " is too long for a socket";
  } else if (!StaleSocket(path, found) && found.empty()) {
    found = path + " cannot be checked (" + std::strerror(errno) + ")";
  }
  if (!found.empty()) {
    if (why != nullptr) *why = found;
    return false;
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The socket is born with mode 0600: no other user can connect at any
  // moment, not even between its creation and a chmod.
  mode_t previous = ::umask(0177);
  int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::umask(previous);
  struct stat info {};
  if (bound != 0 || ::listen(fd, 4) != 0 || ::stat(path.c_str(), &info) != 0) {
    if (bound == 0) ::unlink(path.c_str());
    ::close(fd);
    return false;
  }
  listener.fd = fd;
  listener.node = node;
  listener.path = path;
  listener.device = info.st_dev;
  listener.inode = info.st_ino;
  AttachViewer(&listener);
  return true;
}

void SpyStop() {
  listener.connection.Refresh();  // the viewer sees the door's last screen
  listener.connection.Drop();
  DetachViewer(&listener);
  if (listener.fd < 0) return;
  ::close(listener.fd);
  listener.fd = -1;
  // Removed only while it is still the one this session made.
  struct stat info {};
  if (::lstat(listener.path.c_str(), &info) == 0 && info.st_dev == listener.device &&
      info.st_ino == listener.inode)
    ::unlink(listener.path.c_str());
}

bool SpyViewerAttached() { return listener.connection.Attached(); }

SpyClient::~SpyClient() { Close(); }

bool SpyClient::Connect(const std::string& path, std::string& error) {
  sockaddr_un address;
  if (!FillAddress(path, address)) {
    error = "the socket path is too long: " + path;
    return false;
  }
  // Where others may write, the path could be a link to, or a socket of,
  // someone collecting the sysop's keys: only a socket itself is taken,
  // and only from a door of this user or root.
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    error = errno == ENOENT ? "no remote session is running there (" + path + ")"
                            : std::string(std::strerror(errno)) + ": " + path;
    return false;
  }
  if (!S_ISSOCK(info.st_mode)) {
    error = path + (S_ISLNK(info.st_mode) ? " is a symbolic link" : " is not a socket") +
            ", not a door's spy socket: not attaching";
    return false;
  }
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    error = errno == ENOENT || errno == ECONNREFUSED ? "no remote session is running there ("
                                                       + path + ")"
                                                     : std::string(std::strerror(errno)) + ": " + path;
    Close();
    return false;
  }
  uid_t peer = 0;
  if (!PeerUid(fd_, peer) || (peer != ::geteuid() && peer != 0)) {
    error = "the program at " + path + " runs as user " + std::to_string(peer) +
            ", neither you nor root: not attaching (your keys would go to it)";
    Close();
    return false;
  }
  return true;
}

void SpyClient::Wait(int maxMs) {
  std::vector<struct pollfd> fds;
  if (fd_ >= 0) fds.push_back({fd_, POLLIN, 0});
  for (int keyFd : ViewerKeyFds()) fds.push_back({keyFd, POLLIN, 0});
  ::poll(fds.data(), fds.size(), maxMs);
}

bool SpyClient::Read() {
  if (fd_ < 0) return false;
  if (!ReadWaiting(fd_, reader_) || reader_.Broken()) {
    Close();
    return false;
  }
  return true;
}

bool SpyClient::SendKeys(std::string_view keys) {
  for (const std::string& message : EncodeSpyKeys(keys)) {
    if (fd_ < 0 || !SendAll(fd_, message)) {
      Close();
      return false;
    }
  }
  return true;
}

bool SpyClient::Send(unsigned char type, std::string_view payload) {
  if (fd_ < 0) return false;
  if (SendAll(fd_, EncodeSpyMessage(type, payload))) return true;
  Close();
  return false;
}

void SpyClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
