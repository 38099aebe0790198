#include "bench/support/bench_home.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "door/records/day_number.h"

namespace benchsupport {

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string BinDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::int32_t Today() {
  std::time_t t = std::time(nullptr);
  std::tm now = *std::localtime(&t);
  return store::DayNumber(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

std::string MakeDoorHome(const std::string& prefix, const std::string& cfgText, int securityLevel) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  std::string home = std::string(mkdtemp(pattern.data())) + "/";
  std::filesystem::copy_file(BinDir() + "/veldrix", home + "veldrix");
  WriteFile(home + "cfg.txt", cfgText);
  if (Run({BinDir() + "/veldrix-cfg", "build", home + "cfg.txt", home + "VELDRIX.CFG"}) != 0) {
    std::fprintf(stderr, "veldrix-cfg failed\n");
    std::exit(1);
  }
  const std::string level = std::to_string(securityLevel);
  std::string doorSys;
  for (int line = 1; line <= 20; ++line) {
    std::string value = "0";
    if (line == 1) value = "COM1:";
    if (line == 2) value = "38400";
    if (line == 10) value = "BENCH CALLER";
    if (line == 15) value = level;
    if (line == 19) value = "120";
    if (line == 20) value = "GR";
    doorSys += value + "\r\n";
  }
  WriteFile(home + "DOOR.SYS", doorSys);
  return home;
}

Stats Summary(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace benchsupport
