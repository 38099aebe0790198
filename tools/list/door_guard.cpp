#include "tools/list/door_guard.h"

#include "door/records/in_use_lock.h"
#include "platform/file_lock.h"
#include "platform/termination.h"

namespace listtool {

DoorGuard::~DoorGuard() { Release(); }

bool DoorGuard::Take(const std::string& home) {
  path_ = home + "INUSE.FLG";
  platform::CheckIo(store::OpenInUseFlagForCheck(flag_, path_, &created_), "INUSE.FLG");
  bool held = false;
  platform::CheckIo(store::SessionHoldsFlag(flag_, held), "INUSE.FLG");
  if (held) {
    platform::FileRelease(flag_);
    return false;
  }
  return true;
}

void DoorGuard::Release() {
  if (!flag_.IsOpen()) return;
  // An empty flag this command made goes while the lock is still held; a
  // node waiting for it finds the name gone and opens it afresh. One that
  // cannot be removed is harmless: an empty flag holds no door.
  std::int64_t size = -1;
  if (created_ && platform::FileSize(flag_, size) == 0 && size == 0 && platform::FileStillNamed(flag_, path_))
    static_cast<void>(platform::FileDelete(path_));
  platform::FileRelease(flag_);
}

}  // namespace listtool
