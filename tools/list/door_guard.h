// Keeps the door out while a command writes the list: INUSE.FLG's check
// lock is taken as a starting node takes it and held until the command
// ends, so a node that starts meanwhile waits and then loads the new list;
// a session already in the door (its session lock held) refuses the write.
#pragma once

#include <string>

#include "platform/dos_file.h"

namespace listtool {

constexpr int kInUseExit = 3;
constexpr const char* kInUseMessage = "The list is in use by a caller; try again when the door is free.";

class DoorGuard {
 public:
  DoorGuard() = default;
  ~DoorGuard();  // the lock goes with the open flag
  DoorGuard(const DoorGuard&) = delete;
  DoorGuard& operator=(const DoorGuard&) = delete;

  // False when a session is in the door (the flag is then left alone). A
  // file error ends the program as a run-time fault.
  bool Take(const std::string& home);
  void Release();

 private:
  platform::DosFile flag_;
  std::string path_;
  bool created_ = false;  // the flag did not exist: it goes again at the end
};

}  // namespace listtool
