#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/run_error.h"

namespace platform {

namespace {

int SetLock(DosFile& file, std::int64_t offset, std::int64_t length, short type, bool wait,
            bool& got) {
  got = false;
  if (!file.IsOpen()) return kFileNotOpen;
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = length;
  for (;;) {
    if (::fcntl(file.fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) {
      got = true;
      return 0;
    }
    if (errno == EINTR) continue;
    if (!wait && (errno == EAGAIN || errno == EACCES)) return 0;
    return FaultFromErrno(errno, true);
  }
}

}  // namespace

int FileLock(DosFile& file, std::int64_t offset, std::int64_t length, LockKind kind, bool wait,
             bool& got) {
  return SetLock(file, offset, length, kind == LockKind::Shared ? F_RDLCK : F_WRLCK, wait, got);
}

int FileUnlock(DosFile& file, std::int64_t offset, std::int64_t length) {
  bool got = false;
  return SetLock(file, offset, length, F_UNLCK, false, got);
}

bool FileStillNamed(DosFile& file, const std::string& dosName) {
  struct stat open, named;
  if (!file.IsOpen() || ::fstat(file.fd, &open) != 0) return false;
  if (::stat(ResolvePath(dosName).c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace platform
