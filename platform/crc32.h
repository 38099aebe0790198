// The CRC-32 that names advertisements (reflected polynomial 0xEDB88320, as
// PKZIP computes it; zlib's), of bytes in memory or of a file's bytes. The
// door and veldrix-list share it, so both name an ad file alike.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// An empty string gives 0.
std::uint32_t Crc32(const std::string& bytes);
// An empty file gives 0. A file that cannot be read ends the program as a
// run-time fault.
std::uint32_t FileCrc32(const std::string& path);

}  // namespace platform
