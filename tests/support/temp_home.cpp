#include "tests/support/temp_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/environment.h"
#include "tests/support/door_state.h"

namespace support {

TempHome::TempHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veldrix-home-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern + "/";
  clock_.Set(kTestYear, kTestMonth, kTestDay, 12, 0, 0);
  platform::InstallClock(&clock_);
  testsupport::ResetAllDoorState();
  platform::SetProgramArgs(std::vector<std::string>{dir_ + "veldrix"});
}

TempHome::~TempHome() {
  testsupport::ResetAllDoorState();
  platform::InstallClock(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void TempHome::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempHome::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempHome::Exists(const std::string& name) const {
  return std::filesystem::exists(Path(name));
}

std::size_t TempHome::Size(const std::string& name) const {
  std::error_code ec;
  auto size = std::filesystem::file_size(Path(name), ec);
  return ec ? 0 : static_cast<std::size_t>(size);
}

}  // namespace support
