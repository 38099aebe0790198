#include "door/browser/file_helpers.h"

#include "platform/dos_file.h"
#include "platform/termination.h"

namespace browser {

std::int64_t FileSizeOf(const std::string& name) {
  platform::DosFile file;
  if (platform::FileOpen(file, name, platform::OpenMode::Read) != 0) return 0;
  std::int64_t size = 0;
  if (platform::FileSize(file, size) != 0) size = 0;
  platform::FileRelease(file);
  return size;
}

bool DirExists(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
  if (trimmed.empty()) return false;
  return platform::DirExists(trimmed);
}

void CopyFile(const std::string& source, const std::string& target) {
  platform::DosFile in, out;
  platform::CheckIo(platform::FileOpen(in, source, platform::OpenMode::Read), "CopyFile open");
  int rc = platform::FileCreate(out, target);
  platform::CheckIo(rc, "CopyFile create");
  char block[2048];
  for (;;) {
    std::size_t got = 0;
    rc = platform::FileRead(in, block, sizeof block, got);
    if (rc != 0 || got == 0) break;
    rc = platform::FileWrite(out, block, got);
    if (rc != 0) break;
  }
  int closed = platform::FileClose(out);
  if (rc == 0) rc = closed;
  platform::CheckIo(rc, "CopyFile");
}

}  // namespace browser
