#include "platform/memory_left.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace platform {

namespace {

std::int64_t PageSize() { return ::sysconf(_SC_PAGESIZE); }

// The process's mapped size, from /proc/self/statm (in pages).
std::int64_t MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0;
  statm >> pages;
  return pages * PageSize();
}

std::int64_t SystemAvailableBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::int64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit)
    if (key == "MemAvailable:") return kilobytes * 1024;
  return static_cast<std::int64_t>(::sysconf(_SC_AVPHYS_PAGES)) * PageSize();
}

}  // namespace

std::int64_t MemoryLeftBytes() {
  std::int64_t left = -1;
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
    std::int64_t room = static_cast<std::int64_t>(limit.rlim_cur) - MappedBytes();
    if (room < 0) room = 0;
    if (left < 0 || room < left) left = room;
  }
  return left >= 0 ? left : SystemAvailableBytes();
}

}  // namespace platform
