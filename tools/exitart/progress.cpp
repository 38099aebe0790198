#include "tools/exitart/progress.h"

#include <string>

#include "platform/plain_terminal.h"

namespace exitart {

int ProgressPercent(std::int64_t before, std::int64_t size) {
  if (size <= 0) return 100;
  std::int64_t percent = (before + 2) * 100 / size;
  // The "+ 2" runs past 100 on the last bytes of a small file.
  return percent > 100 ? 100 : static_cast<int>(percent);
}

void ShowPercent(int percent, int colour) {
  std::string text = std::to_string(percent);
  text.insert(0, 3 - (text.size() < 3 ? text.size() : 3), ' ');
  platform::PlainWriteInPlace(static_cast<unsigned char>(colour), text + "%");
}

}  // namespace exitart
