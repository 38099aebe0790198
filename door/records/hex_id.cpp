#include "door/records/hex_id.h"

namespace store {

std::string HexId(std::uint32_t value) {
  std::string text = "00000000";
  int pos = 7;
  while (value != 0 && pos >= 0) {
    text[pos--] = "0123456789ABCDEF"[value % 16];
    value >>= 4;
  }
  return text;
}

std::string AdFileName(const std::string& homeDir, std::uint32_t adId) {
  return homeDir + "DATA/" + HexId(adId) + ".DAT";
}

}  // namespace store
