#include "platform/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/child_relay.h"
#include "platform/open_directory.h"
#include "platform/run_error.h"

namespace platform {

namespace {

int StartErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return kPathNotFound;
    case ENOMEM:
    case E2BIG:
    case EAGAIN: return kNotEnoughMemory;
    case EACCES:
    case EPERM: return kAccessDenied;
    default: return FaultFromErrno(err);
  }
}

bool SameFile(int a, int b) {
  struct stat sa, sb;
  if (a < 0 || b < 0 || fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void StartInChild(const std::string& interpreter, const std::string& command,
                               int in, int out, int err, int report) {
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  long maxFd = sysconf(_SC_OPEN_MAX);
  if (maxFd < 0 || maxFd > 4096) maxFd = 4096;
  for (int fd = 3; fd < maxFd; ++fd) {
    if (fd != report) close(fd);
  }
  // The door ignores SIGPIPE and blocks nothing; the child starts clean.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaction(s, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const char* argv[] = {interpreter.c_str(), "-c", command.c_str(), nullptr};
  execv(interpreter.c_str(), const_cast<char* const*>(argv));
  int e = errno;
  ssize_t ignored = write(report, &e, sizeof e);
  (void)ignored;
  _exit(127);
}

// The start of a file of the process table, "" when it cannot be read: a
// process that ends between the listing and the read leaves an entry whose
// read fails (ESRCH), and that must not end the door.
std::string ReadProcessFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  char buffer[1024];
  ssize_t got;
  do {
    got = read(fd, buffer, sizeof buffer);
  } while (got < 0 && errno == EINTR);
  close(fd);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

void EndTree(pid_t pid) {
  const std::vector<int> tree = DescendantsOf(pid);
  for (pid_t p : tree) kill(p, SIGTERM);
  kill(pid, SIGTERM);
}

// The child writes errno into the pipe when exec fails; a successful exec
// closes the pipe unwritten.
bool ReadStartReport(int fd, int& childErrno) {
  ssize_t got;
  do {
    got = read(fd, &childErrno, sizeof childErrno);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof childErrno);
}

// The relay reads and writes the line itself, byte for byte: a tty line
// must not echo, edit or translate while it does.
void MakeRawForRelay(int fd, const struct termios& saved) {
  struct termios raw = saved;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
}

// A descriptor this code opened and closes, on every way out.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() { Close(); }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  bool Open() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

ChildRun StartFailure(int err) {
  ChildRun run;
  run.startError = run.exitStatus = StartErrorFromErrno(err);
  return run;
}

int SignalStatus(int sig) { return sig == SIGINT ? 0x100 : 0x200 | (sig & 0xFF); }

int ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return SignalStatus(WTERMSIG(status));
  return 0x200;
}

// Without a relay the child has the line itself, and the door reads none
// of it: it only watches the line for a hang-up while the child runs (a
// program that ignores the line would otherwise keep the door past the
// caller), and ends the child then, as the relay does. It returns when the
// child has ended or been told to end.
void WatchLineWhileChildRuns(pid_t pid, const ChildLine& line, const std::function<bool(bool)>& stop) {
  // Readable once the child has ended (Linux 5.3 and later).
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = {line.inFd, POLLRDHUP, 0};
    if (line.outFd != line.inFd) fds[count++] = {line.outFd, 0, 0};
    const nfds_t atChild = count;
    if (pidFd >= 0) fds[count++] = {pidFd, POLLIN, 0};
    if (stop(false)) break;  // a signal that came before the wait
    // Without a pidfd the child's end is looked for ten times a second.
    const int ready = poll(fds, count, pidFd >= 0 ? -1 : 100);
    if (ready < 0 && errno != EINTR) poll(nullptr, 0, 100);
    if (ready < 0) continue;
    bool gone = false;
    for (nfds_t i = 0; i < atChild; ++i) gone = gone || (fds[i].revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL));
    if (gone) {
      stop(true);
      break;
    }
    siginfo_t info{};
    if (pidFd >= 0 ? fds[atChild].revents != 0
                   : waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
      break;
  }
  if (pidFd >= 0) close(pidFd);
}

// A shell that does not exec the last program of its command (dash, the
// Debian /bin/sh) reports a program ended by signal n as its own exit code
// 128 + n, where bash, having exec'ed it, ends by the signal itself: both
// are read as the signal, so the door tells the same whichever shell runs.
constexpr int kShellSignalBase = 128, kHighestSignal = 64;

int ExitStatusThroughShell(int status) {
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code > kShellSignalBase && code <= kShellSignalBase + kHighestSignal)
      return SignalStatus(code - kShellSignalBase);
  }
  return ExitStatusOf(status);
}

}  // namespace

ChildRun RunChild(const std::string& interpreter, const std::string& command,
                  const ChildLine& line, const std::function<bool()>& stopAsked) {
  OwnedFd null(open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!null.Open()) return StartFailure(errno);
  const bool relayed = line.relay != nullptr && line.inFd >= 0 && line.outFd >= 0;
  RelayChannel channel;
  if (relayed && !OpenRelayChannel(channel)) return StartFailure(errno);
  OwnedFd doorEnd(channel.door), childEnd(channel.child);
  int in = line.inFd >= 0 ? line.inFd : null.Fd();
  int out = line.outFd >= 0 ? line.outFd : null.Fd();
  if (relayed) in = out = childEnd.Fd();
  const bool errorIsLine = SameFile(2, line.outFd) || SameFile(2, line.inFd);
  const int err = (isatty(2) == 1 || errorIsLine || fcntl(2, F_GETFL) < 0) ? null.Fd() : 2;

  struct termios saved {};
  const bool tty = line.inFd >= 0 && isatty(line.inFd) == 1 && tcgetattr(line.inFd, &saved) == 0;

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return StartFailure(errno);
  OwnedFd reportRead(report[0]), reportWrite(report[1]);
  const pid_t pid = fork();
  if (pid == 0) StartInChild(interpreter, command, in, out, err, reportWrite.Fd());
  const int forkError = errno;
  reportWrite.Close();
  // The child's end is the child's alone: its end of file is the child's.
  childEnd.Close();
  if (pid < 0) return StartFailure(forkError);
  int childErrno = 0;
  const bool startFailed = ReadStartReport(reportRead.Fd(), childErrno);

  bool stopped = false;
  auto stop = [&](bool lineGone) {
    if (!stopped && (lineGone || (stopAsked && stopAsked()))) {
      EndTree(pid);
      stopped = true;
    }
    return stopped;
  };
  if (relayed && !startFailed) {
    if (tty) MakeRawForRelay(line.inFd, saved);
    RelayWhileChildRuns(pid, doorEnd.Fd(), line, stop);
  } else if (!startFailed && line.inFd >= 0) {
    WatchLineWhileChildRuns(pid, line, stop);
  }
  int status = 0;
  stop(false);  // a signal that came before the wait is not lost
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) break;
    stop(false);
  }
  if (tty) tcsetattr(line.inFd, TCSANOW, &saved);
  if (startFailed) return StartFailure(childErrno);
  ChildRun run;
  run.exitStatus = ExitStatusThroughShell(status);
  return run;
}

ChildRun RunInDirectory(const std::vector<std::string>& argv, const std::string& workDir) {
  ChildRun run;
  if (argv.empty()) {
    run.startError = run.exitStatus = kFileNotFound;
    return run;
  }
  std::vector<const char*> args;
  for (const std::string& a : argv) args.push_back(a.c_str());
  args.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return StartFailure(errno);
  OwnedFd reportRead(report[0]), reportWrite(report[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    int e = 0;
    if (chdir(workDir.c_str()) != 0) {
      e = errno;
    } else {
      execvp(args[0], const_cast<char* const*>(args.data()));
      e = errno;
    }
    ssize_t ignored = write(reportWrite.Fd(), &e, sizeof e);
    (void)ignored;
    _exit(127);
  }
  int childErrno = errno;
  reportWrite.Close();
  const bool startFailed = pid < 0 || ReadStartReport(reportRead.Fd(), childErrno);
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (startFailed) return StartFailure(childErrno);
  run.exitStatus = ExitStatusOf(status);
  return run;
}

bool ProgramFound(const std::string& program) {
  auto executable = [](const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
  };
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return executable(program);
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end == at ? "." : dirs.substr(at, end - at);  // an empty entry is "."
    if (executable(dir + "/" + program)) return true;
    at = end + 1;
  }
  return false;
}

int ExitCodeOf(const ChildRun& run) {
  if (run.startError != 0) return 127;
  if (run.exitStatus == 0x100) return 128 + SIGINT;
  if (run.exitStatus >= 0x200) return 128 + (run.exitStatus & 0xFF);
  return run.exitStatus & 0xFF;
}

// The shell that runs a command does not always exec the program, so
// ending the shell alone would leave the program running on the line.
std::vector<int> DescendantsOf(int pid, const std::string& processTable) {
  std::vector<std::pair<int, int>> parents;  // (process, parent)
  {
    const OpenDirectory table = OpenDirectoryAt(processTable);
    if (!table) return {};
    while (dirent* entry = readdir(table.get())) {
      char* end = nullptr;
      const long id = std::strtol(entry->d_name, &end, 10);
      if (id <= 0 || *end != '\0') continue;
      const std::string text = ReadProcessFile(processTable + "/" + entry->d_name + "/stat");
      const std::size_t close = text.rfind(')');  // the name may hold spaces
      if (close == std::string::npos || close + 4 >= text.size()) continue;
      const long parent = std::strtol(text.c_str() + close + 4, nullptr, 10);
      parents.emplace_back(static_cast<int>(id), static_cast<int>(parent));
    }
  }
  std::vector<int> found;
  std::vector<int> queue{pid};
  while (!queue.empty()) {
    const int next = queue.back();
    queue.pop_back();
    for (const auto& [process, parent] : parents) {
      if (parent == next) {
        found.push_back(process);
        queue.push_back(process);
      }
    }
  }
  return found;
}

}  // namespace platform
