// Another node's running session as INUSE.FLG shows it: the flag's bytes,
// and the lock a live session holds on the open flag until it ends.
#pragma once

#include <string>

#include "platform/dos_file.h"

namespace testsupport {

class FlagHolder {
 public:
  FlagHolder(const std::string& flagPath, const std::string& bytes);
  ~FlagHolder();
  FlagHolder(const FlagHolder&) = delete;
  FlagHolder& operator=(const FlagHolder&) = delete;
  // The session ends without removing its flag (as a kill leaves it).
  void Die();

 private:
  platform::DosFile file_;
};

}  // namespace testsupport
