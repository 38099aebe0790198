// The memory report of the sysop's console: what the door can still
// allocate, as far as Linux can tell.
#pragma once

#include <cstdint>

namespace platform {

// The bytes the process may still allocate under its address-space and
// data limits when one is set; otherwise the memory the system reports as
// available (MemAvailable).
std::int64_t MemoryLeftBytes();

}  // namespace platform
