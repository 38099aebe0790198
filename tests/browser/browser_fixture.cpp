#include "tests/browser/browser_fixture.h"

#include <cctype>
#include <fstream>

namespace browsertest {

std::string Visible(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[i]))) ++i;
      continue;
    }
    out.push_back(bytes[i]);
  }
  return out;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void BrowserTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(home + name, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace browsertest
