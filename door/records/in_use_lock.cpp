#include "door/records/in_use_lock.h"

#include "platform/file_lock.h"

namespace store {

int OpenInUseFlagForCheck(platform::DosFile& flag, const std::string& flagPath, bool* created) {
  for (;;) {
    int rc = platform::FileOpenOrCreate(flag, flagPath, created);
    if (rc != 0) return rc;
    bool got = false;
    rc = platform::FileLock(flag, kInUseCheckByte, 1, platform::LockKind::Exclusive, true, got);
    if (rc != 0) return rc;
    if (platform::FileStillNamed(flag, flagPath)) return 0;
    platform::FileRelease(flag);
  }
}

int SessionHoldsFlag(platform::DosFile& flag, bool& held) {
  bool free = false;
  int rc = platform::FileLock(flag, kInUseSessionByte, 1, platform::LockKind::Exclusive, false, free);
  held = rc == 0 && !free;
  if (rc == 0 && free) rc = platform::FileUnlock(flag, kInUseSessionByte, 1);
  return rc;
}

}  // namespace store
