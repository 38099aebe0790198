// The FOSSIL functions on the door's standard input and output: the line a
// Linux host hands a native door. A tty is put in raw 8N1 mode from its
// first use and its settings are restored at de-initialisation and when
// the door ends; a speed is applied only to a
// real serial device, never to a pty. Carrier is lost on SIGHUP, end of
// input, EIO, POLLHUP/POLLRDHUP, a broken output pipe, or DCD low on a
// serial device.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/fossil_driver.h"
#include "platform/wait_input.h"

namespace platform {
namespace {

// Counted, not set: a line compares the count with the one it found when it
// was first used, so a hang-up is never forgotten by claiming the line
// again (after an external program) and one line's hang-up is not
// another's.
volatile sig_atomic_t gHangups = 0;

void OnHangup(int) {
  gHangups = gHangups + 1;
  WakeWaits();  // a wait that began just before still ends now
}

// Coarse: it only spaces out the looks at the line, and costs next to
// nothing to read.
std::int64_t MonotonicUs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

bool IsPseudoTerminal(int fd) {
  const char* name = ttyname(fd);
  if (name != nullptr && strncmp(name, "/dev/pts/", 9) == 0) return true;
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  unsigned int maj = major(st.st_rdev);
  return (maj >= 136 && maj <= 143) || maj == 3;  // Unix98 and BSD pty slaves
}

speed_t SpeedConstant(std::int32_t baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
  }
}

class StdioFossil : public FossilDriver {
 public:
  StdioFossil() = default;
  StdioFossil(int in, int out) : in_(in), out_(out) {}

  // The door is done with the line: a tty gets its own settings back, also
  // when the door never de-initialised it (FossilNoInit).
  ~StdioFossil() override {
    if (saved_) tcsetattr(in_, TCSANOW, &savedTermios_);
  }

  std::uint16_t Initialise() override {
    if (fcntl(in_, F_GETFL) < 0 || fcntl(out_, F_GETFL) < 0) return 0;
    Probe();
    MakeRaw();
    return kFossilSignature;
  }

  void Deinitialise() override {
    Push();
    if (saved_) {
      // Draining towards a caller who has hung up could wait for ever on a
      // serial line whose modem dropped CTS.
      tcsetattr(in_, hungUp_ ? TCSANOW : TCSADRAIN, &savedTermios_);
      saved_ = false;
    }
  }

  void SetSpeed(std::uint8_t, std::int32_t baud) override {
    if (!isSerial_) return;
    speed_t speed = SpeedConstant(baud);
    struct termios t;
    if (speed == B0 || tcgetattr(in_, &t) != 0) return;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
    t.c_cflag |= CS8;
    tcsetattr(in_, TCSADRAIN, &t);
  }

  void Send(unsigned char byte) override {
    Probe();
    if (hungUp_) return;
    output_.push_back(static_cast<char>(byte));
    if (output_.size() >= kOutputChunk) Push();
  }

  unsigned char Receive() override {
    if (readPos_ >= input_.size()) Refresh(true);
    if (readPos_ >= input_.size()) return 0;
    unsigned char byte = static_cast<unsigned char>(input_[readPos_++]);
    if (readPos_ == input_.size()) {
      input_.clear();
      readPos_ = 0;
    }
    return byte;
  }

  FossilStatus Status() override {
    Refresh(false);
    FossilStatus status;
    status.DataReady = readPos_ < input_.size();
    status.Carrier = !hungUp_;
    return status;
  }

  void FlushOutput() override {
    Push();
    // Nothing drains towards a caller who has hung up.
    if (!hungUp_ && isatty(out_) == 1) tcdrain(out_);
  }

  void PurgeOutput() override {
    output_.clear();
    if (isatty(out_) == 1) tcflush(out_, TCOFLUSH);
  }

  void PurgeInput() override {
    Probe();
    input_.clear();
    readPos_ = 0;
    if (isTty_) tcflush(in_, TCIFLUSH);
  }

  // A line that takes nothing (a stalled connection, a terminal held by
  // XOFF) must not hold the door past a hang-up or the host's SIGTERM: the
  // door waits for room in short slices and looks at the signals between
  // them, and a signal that cuts a write short is seen before the next.
  void Push() override {
    size_t done = 0;
    while (done < output_.size() && !hungUp_) {
      if (gHangups != hangupsAtProbe_) {
        hungUp_ = true;
        break;
      }
      struct pollfd p = {out_, POLLOUT, 0};
      int ready = poll(&p, 1, 100);
      if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
      if (ready > 0 && !(p.revents & POLLOUT)) {
        hungUp_ = true;  // POLLHUP, POLLERR: the caller is gone
        break;
      }
      ssize_t n = write(out_, output_.data() + done, output_.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        continue;
      } else {
        hungUp_ = true;  // EPIPE, EIO: the caller is gone
      }
    }
    output_.clear();
  }

  int InputFd() const override { return hungUp_ ? -1 : in_; }
  int OutputFd() const { return out_; }

  void LookNow() override { lastPollUs_ = -kPollIntervalUs; }
  ChildLine LineForChild() const override { return {in_, out_}; }

 private:
  static constexpr size_t kOutputChunk = 8192;
  // The wait loop asks for the status thousands of times a second; the
  // line itself is looked at no more than once a millisecond.
  static constexpr std::int64_t kPollIntervalUs = 1000;

  // A FOSSIL line is a raw 8N1 byte channel whether or not the door
  // initialises it: a cooked tty would echo the caller's keys and hold
  // them until Enter.
  void MakeRaw() {
    if (!isTty_ || saved_) return;
    if (tcgetattr(in_, &savedTermios_) != 0) return;
    saved_ = true;
    struct termios raw = savedTermios_;
    cfmakeraw(&raw);
    raw.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
    raw.c_cflag |= CS8 | CREAD;
    if (isSerial_) raw.c_cflag &= ~CLOCAL;  // DCD counts on a modem line
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_, TCSANOW, &raw);
  }

  // What kind of line this is, and the signals a hang-up brings, found out
  // on first use (with FossilNoInit the line is never initialised); a tty
  // is made raw then.
  void Probe() {
    if (probed_) return;
    probed_ = true;
    hangupsAtProbe_ = gHangups;
    isTty_ = isatty(in_) == 1;
    isSerial_ = isTty_ && !IsPseudoTerminal(in_);
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = OnHangup;
    sigemptyset(&action.sa_mask);
    PrepareWakeForSignals();
    sigaction(SIGHUP, &action, nullptr);
    // A host ending the node sends SIGTERM (then SIGKILL a few seconds
    // later): taken as a hang-up, the door still leaves through its forced
    // exit, removing INUSE.FLG and recording the visit, instead of dying
    // with the other nodes locked out.
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    MakeRaw();
  }

  void Refresh(bool force) {
    Probe();
    if (gHangups != hangupsAtProbe_) hungUp_ = true;
    if (hungUp_ || readPos_ < input_.size()) return;
    std::int64_t now = MonotonicUs();
    if (!force && now - lastPollUs_ < kPollIntervalUs) return;
    lastPollUs_ = now;
    struct pollfd p = {in_, POLLIN | POLLRDHUP, 0};
    int ready = poll(&p, 1, 0);
    if (ready < 0) return;
    if (ready > 0 && (p.revents & POLLIN)) {
      char buffer[512];
      ssize_t n = read(in_, buffer, sizeof buffer);
      if (n > 0) {
        input_.assign(buffer, static_cast<size_t>(n));
        readPos_ = 0;
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        hungUp_ = true;
      }
    } else if (ready > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL))) {
      hungUp_ = true;
    }
    if (!hungUp_ && isSerial_) {
      int bits = 0;
      if (ioctl(in_, TIOCMGET, &bits) == 0 && !(bits & TIOCM_CAR)) hungUp_ = true;
    }
  }

  int in_ = 0, out_ = 1;
  bool probed_ = false, isTty_ = false, isSerial_ = false, saved_ = false, hungUp_ = false;
  sig_atomic_t hangupsAtProbe_ = 0;
  struct termios savedTermios_ {};
  std::string output_, input_;
  size_t readPos_ = 0;
  std::int64_t lastPollUs_ = 0;
};

FossilDriver* gInstalled = nullptr;

StdioFossil& StdioLine() {
  static StdioFossil line;
  return line;
}

bool SameFile(int a, int b) {
  struct stat sa, sb;
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && sa.st_rdev == sb.st_rdev;
}

}  // namespace

int HangupSignals() { return gHangups; }

std::unique_ptr<FossilDriver> NewDescriptorFossil(int inFd, int outFd) {
  return std::make_unique<StdioFossil>(inFd, outFd);
}

FossilDriver& TheFossilDriver() { return gInstalled != nullptr ? *gInstalled : StdioLine(); }

void InstallFossilDriver(FossilDriver* driver) { gInstalled = driver; }

bool DescriptorOpen(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) != -1; }

void UseLineDescriptor(int fd) {
  StdioLine() = fd < 0 ? StdioFossil() : StdioFossil(fd, fd);
}

bool StderrApartFromLine() {
  struct stat st;
  if (fstat(2, &st) != 0) return false;
  return !SameFile(2, 1) && !SameFile(2, StdioLine().OutputFd());
}

}  // namespace platform
