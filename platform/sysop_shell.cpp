#include "platform/sysop_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// Hands the terminal's foreground to a process group; a background
// process doing so would be stopped by SIGTTOU, so that signal is held off.
void GiveTerminalTo(int fd, pid_t group) {
  sigset_t block, previous;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &previous);
  ::tcsetpgrp(fd, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

[[noreturn]] void StartShell(int inFd, int outFd, int reportFd, const std::string& program) {
  ::setpgid(0, 0);
  if (::isatty(inFd)) GiveTerminalTo(inFd, ::getpgrp());
  // The door's own signal settings are not the shell's.
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH})
    ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(outFd, 2) < 0) {
    int err = errno;
    (void)!::write(reportFd, &err, sizeof err);
    ::_exit(127);
  }
  ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  int err = errno;
  (void)!::write(reportFd, &err, sizeof err);
  ::_exit(127);
}

}  // namespace

std::string SysopShellProgram() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

ShellOutcome RunShellOnTerminal(int inFd, int outFd) {
  std::string program = SysopShellProgram();
  // The child reports a failed start through a pipe that closes by itself
  // when the program starts.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0)
    return errno == ENOMEM || errno == ENFILE || errno == EMFILE ? ShellOutcome::NotEnoughMemory
                                                                 : ShellOutcome::Failed;
  pid_t doorGroup = ::getpgrp();
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    return err == ENOMEM || err == EAGAIN ? ShellOutcome::NotEnoughMemory : ShellOutcome::Failed;
  }
  if (pid == 0) {
    ::close(report[0]);
    StartShell(inFd, outFd, report[1], program);
  }
  ::close(report[1]);
  ::setpgid(pid, pid);  // also here, so the group exists whichever runs first
  int startError = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &startError, sizeof startError);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (::isatty(inFd)) GiveTerminalTo(inFd, doorGroup);
  if (got == static_cast<ssize_t>(sizeof startError))
    return startError == ENOMEM ? ShellOutcome::NotEnoughMemory : ShellOutcome::Failed;
  return ShellOutcome::Ran;
}

}  // namespace platform
