#include "platform/fault_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/terminal_restore.h"

namespace platform {

namespace {

// Copies of the setup in plain buffers: the handler must not touch the heap.
char flagPath[4096];
char flagBytes[64];
std::size_t flagSize = 0;
char logPath[4096];
int lineFd = 1;
int flagFd = -1;
long flagLockByte = 0;
long utcOffsetSeconds = 0;  // taken when the handlers are installed
// A stack of its own, so a stack overflow is reported too.
alignas(16) char signalStack[64 * 1024];

// SIGABRT too: the run-time library aborts on a fault it cannot throw
// (heap corruption, an exception that leaves a noexcept function).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

struct Text {
  char bytes[512];
  std::size_t size = 0;
  void Add(const char* s) {
    while (*s && size < sizeof bytes) bytes[size++] = *s++;
  }
  void AddNumber(unsigned long v, int width) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0 && n < 20);
    while (n < width) digits[n++] = '0';
    while (n > 0 && size < sizeof bytes) bytes[size++] = digits[--n];
  }
  void AddHex4(unsigned v) {
    for (int shift = 12; shift >= 0; shift -= 4) {
      if (size < sizeof bytes) bytes[size++] = "0123456789ABCDEF"[(v >> shift) & 0xF];
    }
  }
};

void WriteAll(int fd, const Text& text) {
  std::size_t done = 0;
  while (done < text.size) {
    ssize_t n = ::write(fd, text.bytes + done, text.size - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilDate(long days, long& year, unsigned& month, unsigned& day) {
  days += 719468;
  long era = (days >= 0 ? days : days - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(days - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  year = static_cast<long>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++year;
}

void AddLogStamp(Text& line) {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  long local = static_cast<long>(ts.tv_sec) + utcOffsetSeconds;
  long days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  long secs = local - days * 86400;
  long year;
  unsigned month, day;
  CivilDate(days, year, month, day);
  line.AddNumber(day, 2);
  line.Add("/");
  line.AddNumber(month, 2);
  line.Add("/");
  line.AddNumber(static_cast<unsigned long>(year), 4);
  line.Add(" ");
  line.AddNumber(static_cast<unsigned long>(secs / 3600), 2);
  line.Add(":");
  line.AddNumber(static_cast<unsigned long>(secs / 60 % 60), 2);
  line.Add(" \xF9");
}

// Another node may have taken over a flag this session outstayed; that
// node's flag stays.
bool FlagStillOurs() {
  if (flagSize == 0) return true;
  int fd = ::open(flagPath, O_RDONLY);
  if (fd < 0) return true;
  char bytes[sizeof flagBytes + 1];
  ssize_t n = ::read(fd, bytes, sizeof bytes);
  ::close(fd);
  return n < 0 || (static_cast<std::size_t>(n) == flagSize && std::memcmp(bytes, flagBytes, flagSize) == 0);
}

void OnFault(int signal, siginfo_t* info, void*) {
  int code = signal == SIGFPE ? 200 : 216;
  const char* message = signal == SIGFPE ? "Division by zero" : "General Protection fault";
  auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr));
  Text where;
  where.AddHex4(address >> 16);
  where.Add(":");
  where.AddHex4(address & 0xFFFF);
  where.bytes[where.size < sizeof where.bytes ? where.size : sizeof where.bytes - 1] = 0;

  if (flagFd >= 0) {
    // The lock a checking node holds while it reads the flag: the flag does
    // not vanish under a node that is about to take it as its own.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = flagLockByte;
    lock.l_len = 1;
    ::fcntl(flagFd, F_OFD_SETLKW, &lock);
  }
  if (flagPath[0] && FlagStillOurs()) ::unlink(flagPath);
  RestoreTerminalNow();  // a local session's terminal leaves curses mode first

  Text screen;
  screen.Add("\x1b[0m\x1b[2J\x1b[HRuntime Error (");
  screen.AddNumber(static_cast<unsigned long>(code), 1);
  screen.Add("): ");
  screen.Add(message);
  screen.Add("\r\nAddress = ");
  screen.Add(where.bytes);
  screen.Add("\r\n");
  WriteAll(lineFd, screen);

  if (logPath[0]) {
    int fd = ::open(logPath, O_WRONLY | O_APPEND);
    if (fd >= 0) {
      Text line;
      AddLogStamp(line);
      line.Add("Runtime error #");
      line.AddNumber(static_cast<unsigned long>(code), 1);
      line.Add(" at ");
      line.Add(where.bytes);
      line.Add("\r\n\r\n");
      WriteAll(fd, line);
      ::close(fd);
    }
  }
  ::_exit(0);
}

void CopyPath(char* to, std::size_t size, const std::string& from) {
  std::size_t n = from.size() < size - 1 ? from.size() : size - 1;
  std::memcpy(to, from.data(), n);
  to[n] = 0;
}

}  // namespace

void InstallFaultSignals(const FaultSignalSetup& setup) {
#ifdef VELDRIX_FUZZING
  // Under the fuzzer the sanitizers report a crash themselves; a report
  // that ends with exit code 0 would hide it.
  (void)setup;
  return;
#endif
  CopyPath(flagPath, sizeof flagPath, setup.InUseFlagPath);
  CopyPath(logPath, sizeof logPath, setup.LogPath);
  flagSize = setup.InUseFlagBytes.size() < sizeof flagBytes ? setup.InUseFlagBytes.size() : 0;
  std::memcpy(flagBytes, setup.InUseFlagBytes.data(), flagSize);
  lineFd = setup.LineFd;
  flagFd = setup.InUseFlagFd;
  flagLockByte = setup.InUseLockByte;
  time_t now = ::time(nullptr);
  struct tm local;
  if (::localtime_r(&now, &local)) utcOffsetSeconds = local.tm_gmtoff;

  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = signalStack;
  stack.ss_size = sizeof signalStack;
  ::sigaltstack(&stack, nullptr);

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kCrashSignals) ::sigaction(signal, &action, nullptr);
}

void RemoveFaultSignals() {
  for (int signal : kCrashSignals) ::signal(signal, SIG_DFL);
}

}  // namespace platform
