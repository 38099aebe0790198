#include "bench/support/bench_home.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "door/records/day_number.h"
#include "tests/support/door_files.h"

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
  try {
    WriteFile(home + "VELDRIX.CFG", testsupport::ConfigFromText(cfgText));
  } catch (const std::invalid_argument& refused) {
    std::fprintf(stderr, "%s\n", refused.what());
    std::exit(1);
  }
  testsupport::DoorSysCaller caller{"COM1:", "38400", "BENCH CALLER", std::to_string(securityLevel), "120", "GR"};
  WriteFile(home + "DOOR.SYS", testsupport::DoorSysText(caller));
  return home;
}

Stats Summary(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace benchsupport
