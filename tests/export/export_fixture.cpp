#include "tests/export/export_fixture.h"

#include <fstream>
#include <sstream>

namespace exporttest {

std::string ExportTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool ExportTest::LogHas(const std::string& text) {
  std::string log = LogText();
  const std::string wrap = "\r\n" + std::string(18, ' ');
  for (std::size_t at = log.find(wrap); at != std::string::npos; at = log.find(wrap, at)) {
    log.erase(at, wrap.size());
  }
  return log.find(text) != std::string::npos;
}

}  // namespace exporttest
