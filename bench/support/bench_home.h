// The pieces every benchmark of the real door needs around it: timing, the
// programs beside the benchmark, and a fresh home for the door.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start);

// The folder of the running benchmark, where the door programs are built.
std::string BinDir();

void WriteFile(const std::string& path, const std::string& bytes);

// Runs args[0] with its arguments and waits: its exit code, or -1.
int Run(std::vector<std::string> args);

// Today's day number, as the list stores dates.
std::int32_t Today();

// A new directory under /tmp named from `prefix`, holding a copy of the
// door, VELDRIX.CFG built by veldrix-cfg from `cfgText`, and a DOOR.SYS for
// "BENCH CALLER" at 38400 with the security level given and 120 minutes.
// Ends the benchmark when veldrix-cfg refuses the text.
std::string MakeDoorHome(const std::string& prefix, const std::string& cfgText, int securityLevel);

struct Stats {
  double median, min, max;
};

Stats Summary(std::vector<double> v);

}  // namespace benchsupport
