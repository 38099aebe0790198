// A fresh home directory for one test: the door's program path points into
// it (so HomeDir() is this directory), every door module starts from its
// program-start state, and a virtual clock stands at a fixed moment so that
// sleeps are instant and Today() is known.
#pragma once

#include <string>

#include "platform/clock.h"

namespace support {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& Dir() const { return dir_; }  // with a trailing '/'
  std::string Path(const std::string& name) const { return dir_ + name; }

  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // "" when missing
  bool Exists(const std::string& name) const;
  std::size_t Size(const std::string& name) const;

  platform::VirtualClock& Clock() { return clock_; }

 private:
  std::string dir_;
  platform::VirtualClock clock_;
};

// The day number of the virtual clock's date (12 March 1996).
constexpr int kTestYear = 1996, kTestMonth = 3, kTestDay = 12;

}  // namespace support
