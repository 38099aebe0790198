#pragma once

#include <cstdint>
#include <string>

namespace store {

// Eight upper-case hexadecimal digits, zero-padded: 255 -> "000000FF".
std::string HexId(std::uint32_t value);

// "DATA/" + HexId + ".DAT" under the home directory.
std::string AdFileName(const std::string& homeDir, std::uint32_t adId);

}  // namespace store
