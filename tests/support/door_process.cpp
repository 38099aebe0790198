#include "tests/support/door_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

int ExitCodeFromStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Whether `copy` was made from `built` since it was last built.
bool CopyIsCurrent(const std::string& built, const std::string& copy) {
  std::error_code error;
  const auto builtTime = std::filesystem::last_write_time(built, error);
  if (error) return false;
  const auto copyTime = std::filesystem::last_write_time(copy, error);
  if (error || copyTime < builtTime) return false;
  const auto builtSize = std::filesystem::file_size(built, error);
  if (error) return false;
  const auto copySize = std::filesystem::file_size(copy, error);
  return !error && copySize == builtSize;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  pid_t pid = ::fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 1);
    ::execv(args[0].c_str(), Argv(args).data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ExitCodeFromStatus(status);
}

DoorProcess::DoorProcess(const std::string& home, const std::vector<std::string>& args,
                         const std::string& workDir, DoorLine line, int lineFd,
                         const std::string& gate) {
  std::string program = home + "veldrix";
  // Through a new name and a rename: another node may be running the
  // program file right now, and a running program cannot be written. A
  // home that holds a copy of this build already keeps it: a benchmark
  // times each start, which copying the program first would swamp.
  if (!CopyIsCurrent(ProgramPath("veldrix"), program)) {
    std::filesystem::copy_file(ProgramPath("veldrix"), program + ".new",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(program + ".new", program);
  }
  errorPath_ = home + ".stderr";
  int pair[2] = {-1, -1};
  std::string terminalName;
  if (line == DoorLine::Terminal || line == DoorLine::ForeignTerminal) {
    pair[0] = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (pair[0] < 0 || ::grantpt(pair[0]) != 0 || ::unlockpt(pair[0]) != 0)
      throw std::runtime_error("posix_openpt");
    terminalName = ::ptsname(pair[0]);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(pair[0], TIOCSWINSZ, &size);
  } else if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
    throw std::runtime_error("socketpair");
  }
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string dir = workDir.empty() ? home : workDir;
  pid_ = ::fork();
  if (pid_ == 0) {
    // A session of its own: no controlling terminal but the pty, if any,
    // so the door never finds the test's terminal.
    ::setsid();
    if (!terminalName.empty()) {
      ::close(pair[0]);
      pair[0] = -1;
      // The first terminal a session leader opens becomes its controlling
      // terminal, unless O_NOCTTY says otherwise.
      pair[1] = ::open(terminalName.c_str(), line == DoorLine::ForeignTerminal ? O_RDWR | O_NOCTTY : O_RDWR);
      if (pair[1] < 0) ::_exit(125);
      ::setenv("TERM", "xterm", 1);
    }
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    int err = ::open(errorPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    if (lineFd < 0) {
      ::dup2(pair[1], 0);
      ::dup2(pair[1], 1);
      if (pair[0] >= 0) ::close(pair[0]);
      ::close(pair[1]);
    } else {
      // Out of the way first: the pair or the error file may hold lineFd.
      int moved = ::fcntl(pair[1], F_DUPFD, 100);
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::close(pair[0]);
      ::close(pair[1]);
      if (err > 2 && err != lineFd) ::close(err);
      ::dup2(moved, lineFd);
      ::close(moved);
      if (null != lineFd) ::close(null);
    }
    if (!gate.empty()) {
      int g = ::open(gate.c_str(), O_RDONLY);  // until the test opens the other end
      char byte;
      while (g >= 0 && ::read(g, &byte, 1) > 0) {
      }
      if (g >= 0) ::close(g);
    }
    ::execv(argv[0].c_str(), Argv(argv).data());
    ::_exit(127);
  }
  if (pair[1] >= 0) ::close(pair[1]);
  fd_ = pair[0];
}

DoorProcess::~DoorProcess() {
  if (pid_ > 0 && exitCode_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) ::close(fd_);
}

void DoorProcess::Send(const std::string& bytes) {
  if (fd_ >= 0 && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0 && errno == ENOTSOCK)
    (void)!::write(fd_, bytes.data(), bytes.size());
}

void DoorProcess::HangUp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void DoorProcess::Signal(int signalNumber) {
  if (pid_ > 0) ::kill(pid_, signalNumber);
}

bool DoorProcess::ReadSome(int timeoutMs) {
  if (fd_ < 0) {
    ::usleep(static_cast<useconds_t>(timeoutMs < 10 ? timeoutMs : 10) * 1000);
    return false;
  }
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
  if (n == 0 || (n < 0 && errno == EIO)) {  // the door closed its end (a pty reports EIO)
    ::close(fd_);
    fd_ = -1;
  }
  return n > 0;
}

std::string DoorProcess::VisibleText() const {
  std::string text;
  for (std::size_t i = 0; i < output_.size(); ++i) {
    if (output_[i] == '\x1b' && i + 1 < output_.size() && output_[i + 1] == '[') {
      i += 2;
      while (i < output_.size() && !(output_[i] >= '@' && output_[i] <= '~')) ++i;
      continue;
    }
    // A character-set choice (ESC ( B), which curses sends on a terminal.
    if (output_[i] == '\x1b' && i + 2 < output_.size() && (output_[i + 1] == '(' || output_[i + 1] == ')')) {
      i += 2;
      continue;
    }
    text += output_[i];
  }
  return text;
}

bool DoorProcess::WaitFor(const std::string& text, int timeoutMs) {
  return WaitUntil([&] { return VisibleText().find(text) != std::string::npos; }, timeoutMs);
}

bool DoorProcess::WaitForBytes(const std::string& bytes, int timeoutMs) {
  return WaitUntil([&] { return output_.find(bytes) != std::string::npos; }, timeoutMs);
}

bool DoorProcess::WaitUntil(const std::function<bool()>& arrived, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!arrived()) {
    if (MsLeft(deadline) == 0) return false;
    ReadSome(MsLeft(deadline) < 50 ? MsLeft(deadline) : 50);
  }
  return true;
}

int DoorProcess::Wait(int timeoutMs) {
  if (exitCode_ >= 0) return exitCode_;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exitCode_ = ExitCodeFromStatus(status);
      while (fd_ >= 0 && MsLeft(deadline) > 0) ReadSome(20);  // what is still on the way
      return exitCode_;
    }
    if (MsLeft(deadline) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      exitCode_ = -2;
      return -1;
    }
    ReadSome(20);
  }
}

std::string DoorProcess::ErrorText() const {
  std::ifstream in(errorPath_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
