// The home directory for one fuzz input: the door's program path points
// into it, a virtual clock stands at a fixed moment (sleeps are instant),
// and every door module starts from its program-start state. The directory
// is made once per process and emptied for each input, which keeps the
// runs fast (scripts/fuzz.sh puts it on a memory file system).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace fuzz {

class FuzzHome {
 public:
  FuzzHome();
  ~FuzzHome();
  FuzzHome(const FuzzHome&) = delete;
  FuzzHome& operator=(const FuzzHome&) = delete;

  const std::string& path() const;  // with a trailing '/'
  std::string operator/(const std::string& name) const { return path() + name; }
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  platform::VirtualClock clock_;
};

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
