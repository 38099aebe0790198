// The text rows of the virtual console, for tests that read what the sysop sees.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace testsupport {

// The rows that hold text, trailing blanks cut, trailing empty rows dropped.
inline std::vector<std::string> ConsoleRows() {
  std::vector<std::string> rows;
  for (int y = 1; y <= platform::kConsoleRows; ++y) {
    std::string row = platform::ConsoleRowText(y);
    rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace testsupport
