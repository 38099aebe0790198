#include "tests/support/door_files.h"

#include <stdexcept>

#include "tools/cfg/cfg_text.h"

namespace testsupport {

std::string DoorSysText(const DoorSysCaller& caller) {
  std::string text;
  for (int line = 1; line <= 20; ++line) {
    std::string value = "0";
    if (line == 1) value = caller.port;
    if (line == 2) value = caller.baud;
    if (line == 10) value = caller.name;
    if (line == 15) value = caller.level;
    if (line == 19) value = caller.minutes;
    if (line == 20) value = caller.graphics;
    text += value + "\r\n";
  }
  return text;
}

std::string ConfigFromText(const std::string& text) {
  std::string bytes, error;
  if (!cfgtool::BuildConfig(text, bytes, error)) throw std::invalid_argument("VELDRIX.CFG text refused: " + error);
  return bytes;
}

}  // namespace testsupport
