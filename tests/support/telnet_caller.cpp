#include "tests/support/telnet_caller.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace testsupport {
namespace {

constexpr char kIac = '\xFF', kSb = '\xFA', kSe = '\xF0', kWill = '\xFB';

// The door's side of the connection as the program must read it.
class Unescaper {
 public:
  void Feed(std::string_view bytes, std::string& data, std::string& commands) {
    for (char c : bytes) {
      switch (at_) {
        case At::Data:
          if (c == kIac) {
            at_ = At::Command;
          } else {
            data += c;
          }
          break;
        case At::Command:
          at_ = At::Data;
          if (c == kIac) {
            data += c;
            break;
          }
          commands += kIac;
          commands += c;
          if (c == kSb) at_ = At::Sub;
          if (static_cast<unsigned char>(c) >= static_cast<unsigned char>(kWill)) at_ = At::Option;
          break;
        case At::Option:
          commands += c;
          at_ = At::Data;
          break;
        case At::Sub:
          commands += c;
          if (c == kIac) at_ = At::SubCommand;
          break;
        case At::SubCommand:
          commands += c;
          at_ = c == kSe ? At::Data : At::Sub;
          break;
      }
    }
  }

 private:
  enum class At { Data, Command, Option, Sub, SubCommand } at_ = At::Data;
};

std::string Escaped(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    out += c;
    if (c == kIac) out += c;
  }
  return out;
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;  // the other end is gone
    done += static_cast<std::size_t>(n);
  }
}

// The client's own commands, after the program's first and second writes:
// a no-operation and a terminal-type request split over two writes, then
// the window size.
void Interject(int lineFd, int programWrites) {
  if (programWrites == 1) {
    WriteAll(lineFd, "\xFF\xF1\xFF");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    WriteAll(lineFd, "\xFD\x18");
  } else if (programWrites == 2) {
    WriteAll(lineFd, std::string("\xFF\xFA\x1F\0\x50\0\x19\xFF\xF0", 9));
  }
}

}  // namespace

std::string TelnetAcceptance() { return std::string("\xFF\xFD\x01\xFF\xFD\x03\xFF\xFD\0\xFF\xFB\0", 12); }

TelnetRun RunBehindTelnet(int lineFd, const std::string& dir, const std::vector<std::string>& argv,
                          int timeoutMs) {
  TelnetRun run;
  int inner[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, inner) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::dup2(inner[1], 0);
    ::dup2(inner[1], 1);
    ::close(inner[0]);
    ::close(inner[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    _exit(127);
  }
  ::close(inner[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  Unescaper unescaper;
  bool doorOpen = true;
  int writes = 0;
  char buffer[16384];
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ::close(inner[0]);
      return run;
    }
    pollfd fds[2] = {{inner[0], POLLIN, 0}, {doorOpen ? lineFd : -1, POLLIN, 0}};
    if (::poll(fds, 2, 10) <= 0) continue;
    if (fds[1].revents != 0) {
      const ssize_t n = ::read(lineFd, buffer, sizeof buffer);
      if (n <= 0) {
        doorOpen = false;
      } else {
        std::string data;
        unescaper.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), data, run.commands);
        WriteAll(inner[0], data);
      }
    }
    if (fds[0].revents != 0) {
      const ssize_t n = ::read(inner[0], buffer, sizeof buffer);
      if (n > 0) {
        WriteAll(lineFd, Escaped(std::string_view(buffer, static_cast<std::size_t>(n))));
        Interject(lineFd, ++writes);
      }
    }
  }
  // What the program wrote last.
  for (ssize_t n; (n = ::recv(inner[0], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
    WriteAll(lineFd, Escaped(std::string_view(buffer, static_cast<std::size_t>(n))));
  }
  ::close(inner[0]);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testsupport
