#include "platform/crc32.h"

#include <zlib.h>

#include "platform/dos_file.h"
#include "platform/termination.h"

namespace platform {

namespace {

constexpr const char* kWhere = "FileCrc32";

// The running CRC-32 of `n` more bytes; crc32_z takes a size_t length, so
// a string over 4 GiB needs no pieces.
std::uint32_t Update(std::uint32_t crc, const char* bytes, std::size_t n) {
  return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), n));
}

}  // namespace

std::uint32_t Crc32(const std::string& bytes) { return Update(0, bytes.data(), bytes.size()); }

std::uint32_t FileCrc32(const std::string& path) {
  DosFile file;
  CheckIo(FileOpen(file, path, OpenMode::Read), kWhere);
  std::uint32_t crc = 0;
  char block[4096];
  for (;;) {
    std::size_t got = 0;
    int rc = FileRead(file, block, sizeof block, got);
    CheckIo(rc, kWhere);  // the file closes as the fault unwinds
    if (got == 0) break;
    crc = Update(crc, block, got);
  }
  FileRelease(file);
  return crc;
}

}  // namespace platform
