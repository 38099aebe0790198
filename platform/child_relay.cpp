#include "platform/child_relay.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

constexpr std::size_t kReadChunk = 16384;
// At most this much per write, so that a write after POLLOUT on a pipe or
// a tty finds room for all of it and does not block.
constexpr std::size_t kWriteChunk = 4096;
// Bytes one side has not taken yet, past which the other side is not read
// until it takes them: a caller on a slow line holds back a fast sender.
constexpr std::size_t kHeld = 65536;
// Without a process descriptor to wait on (an older kernel), how often the
// relay looks whether the child has ended.
constexpr int kLookMs = 100;
// The longest wait in one pass with a process descriptor: a signal that
// lands just before poll() starts waiting is still seen within a second.
constexpr int kStopLookMs = 1000;

struct RelayState {
  std::string toLine, toChild;
  bool childOpen = true;  // the child's channel may still bring bytes
  bool lineGone = false;
  bool stopped = false;   // the child has been told to end
};

bool ChildEnded(int pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    return errno != EINTR;  // no such child: nothing left to wait for
  }
  return info.si_pid != 0;
}

// Writes what the descriptor takes now; false when its other end is gone.
// A socket never raises SIGPIPE here and never makes the relay wait.
bool WriteSome(int fd, std::string& bytes) {
  const std::size_t size = bytes.size() < kWriteChunk ? bytes.size() : kWriteChunk;
  ssize_t n = send(fd, bytes.data(), size, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n < 0 && errno == ENOTSOCK) n = write(fd, bytes.data(), size);
  if (n > 0) {
    bytes.erase(0, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
}

// Reads what is there: the count, 0 when nothing came now, -1 at the end
// (the other end closed or failed).
ssize_t ReadSome(int fd, char* buffer) {
  const ssize_t n = read(fd, buffer, kReadChunk);
  if (n > 0) return n;
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  return -1;
}

class Relay {
 public:
  Relay(int channel, const ChildLine& line, const std::function<bool(bool)>& stop)
      : channel_(channel), line_(line), stop_(stop) {}

  void Run(int pid) {
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    while (!ChildEnded(pid)) Pass(pidFd);
    if (pidFd >= 0) close(pidFd);
    DrainChild();
    FlushLine();
  }

 private:
  // One wait in poll() and whatever it found to do.
  void Pass(int pidFd) {
    pollfd fds[4];
    nfds_t count = 0;
    int atChannel = -1, atIn = -1, atOut = -1;
    short channelEvents = 0;
    if (s_.childOpen && s_.toLine.size() < kHeld) channelEvents |= POLLIN;
    if (s_.childOpen && !s_.toChild.empty()) channelEvents |= POLLOUT;
    if (channelEvents != 0) {
      atChannel = static_cast<int>(count);
      fds[count++] = {channel_, channelEvents, 0};
    }
    if (!s_.lineGone && s_.toChild.size() < kHeld) {
      atIn = static_cast<int>(count);
      fds[count++] = {line_.inFd, POLLIN | POLLRDHUP, 0};
    }
    if (!s_.lineGone && !s_.toLine.empty()) {
      atOut = static_cast<int>(count);
      fds[count++] = {line_.outFd, POLLOUT, 0};
    }
    if (pidFd >= 0) fds[count++] = {pidFd, POLLIN, 0};
    Interrupted();  // a signal may have come while the relay was not waiting
    if (poll(fds, count, pidFd >= 0 ? kStopLookMs : kLookMs) < 0) {
      if (errno == EINTR) {
        Interrupted();
      } else {
        poll(nullptr, 0, kLookMs);  // no memory for the wait: try again a little later
      }
      return;
    }
    if (atIn >= 0 && fds[atIn].revents != 0) FromLine(fds[atIn].revents);
    if (atOut >= 0 && fds[atOut].revents != 0 && !s_.lineGone) {
      if (!(fds[atOut].revents & POLLOUT) || !WriteSome(line_.outFd, s_.toLine)) LineGone();
    }
    if (atChannel >= 0 && s_.childOpen) FromChannel(fds[atChannel].revents);
  }

  void FromLine(short revents) {
    if (!(revents & POLLIN)) {
      LineGone();  // POLLHUP, POLLRDHUP, POLLERR with nothing left to read
      return;
    }
    const ssize_t n = ReadSome(line_.inFd, buffer_);
    if (n < 0) LineGone();
    if (n > 0) line_.relay->FromLine(std::string_view(buffer_, static_cast<std::size_t>(n)), s_.toChild, s_.toLine);
  }

  void FromChannel(short revents) {
    // A child that no longer reads has closed its channel: what was meant
    // for it has nowhere to go.
    if ((revents & POLLOUT) && !WriteSome(channel_, s_.toChild)) s_.toChild.clear();
    if (revents & (POLLIN | POLLHUP | POLLERR)) ReadChild();
  }

  // True when bytes came.
  bool ReadChild() {
    const ssize_t n = ReadSome(channel_, buffer_);
    if (n < 0) s_.childOpen = false;
    if (n <= 0) return false;
    line_.relay->FromChild(std::string_view(buffer_, static_cast<std::size_t>(n)), s_.toLine);
    return true;
  }

  void Interrupted() {
    if (!s_.stopped) s_.stopped = stop_(false);
  }

  // The caller is gone: the child loses its channel and is told to end.
  void LineGone() {
    if (s_.lineGone) return;
    s_.lineGone = true;
    s_.toLine.clear();
    s_.toChild.clear();
    shutdown(channel_, SHUT_RDWR);
    s_.childOpen = false;
    if (!s_.stopped) s_.stopped = stop_(true);
  }

  // What the child wrote before it ended is still in its channel.
  void DrainChild() {
    while (s_.childOpen && !s_.lineGone && ReadChild()) {
    }
  }

  // The child's last bytes reach the line before the door takes it back,
  // unless the caller is gone or the door is being ended: then they get
  // one try.
  void FlushLine() {
    while (!s_.lineGone && !s_.toLine.empty()) {
      if (!WriteSome(line_.outFd, s_.toLine)) return;
      if (s_.toLine.empty() || s_.stopped) return;
      pollfd p = {line_.outFd, POLLOUT, 0};
      if (poll(&p, 1, -1) < 0) {
        if (errno == EINTR) Interrupted();
      } else if (!(p.revents & POLLOUT)) {
        return;
      }
    }
  }

  int channel_;
  const ChildLine& line_;
  const std::function<bool(bool)>& stop_;
  RelayState s_;
  char buffer_[kReadChunk];
};

}  // namespace

bool OpenRelayChannel(RelayChannel& channel) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  // The relay never waits on its own end: poll() says when to read or write.
  fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
  channel.door = ends[0];
  channel.child = ends[1];
  return true;
}

void RelayWhileChildRuns(int pid, int channel, const ChildLine& line,
                         const std::function<bool(bool lineGone)>& stop) {
  Relay(channel, line, stop).Run(pid);
}

}  // namespace platform
