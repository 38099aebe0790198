#include "bench/support/door_line.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "bench/support/bench_home.h"

namespace benchsupport {

DoorLine::DoorLine(const std::string& home, const std::string& programPath) {
  int pair[2];
  socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
  std::string program = programPath.empty() ? home + "veldrix" : programPath;
  pid = fork();
  if (pid == 0) {
    setsid();
    dup2(pair[1], 0);
    dup2(pair[1], 1);
    close(pair[0]);
    close(pair[1]);
    if (chdir(home.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pair[1]);
  fd = pair[0];
}

bool DoorLine::ReadSome(int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  output.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string DoorLine::Visible(std::size_t from) const {
  std::string text;
  for (std::size_t i = from; i < output.size(); ++i) {
    if (output[i] == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
      i += 2;
      while (i < output.size() && !std::isalpha(static_cast<unsigned char>(output[i]))) ++i;
      continue;
    }
    text += output[i];
  }
  return text;
}

bool DoorLine::WaitForBytes(const std::string& raw, std::size_t from, int timeoutMs) {
  auto start = Clock::now();
  while (output.find(raw, from) == std::string::npos) {
    if (MsSince(start) > timeoutMs) return false;
    ReadSome(50);
  }
  return true;
}

bool DoorLine::WaitForText(const std::string& text, std::size_t from, int timeoutMs) {
  auto start = Clock::now();
  while (Visible(from).find(text) == std::string::npos) {
    if (MsSince(start) > timeoutMs) return false;
    ReadSome(50);
  }
  return true;
}

void DoorLine::Send(const std::string& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

bool DoorLine::Step(const std::string& bytes, const std::string& answer) {
  std::size_t from = output.size();
  Send(bytes);
  return WaitForText(answer, from);
}

int DoorLine::Wait() {
  int status = 0;
  waitpid(pid, &status, 0);
  close(fd);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace benchsupport
