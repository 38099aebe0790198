#include "tests/fuzz/fuzz_home.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "door/session/door_main.h"
#include "platform/environment.h"
#include "tests/support/scratch_dir.h"

namespace fuzz {

namespace {

const testsupport::ScratchDir& Directory() {
  static const testsupport::ScratchDir dir;
  return dir;
}

}  // namespace

FuzzHome::FuzzHome() {
  for (const auto& entry : std::filesystem::directory_iterator(path())) std::filesystem::remove_all(entry.path());
  clock_.Set(1996, 3, 12, 12, 0, 0);
  platform::InstallClock(&clock_);
  session::ResetDoorState();
  platform::SetProgramArgs(std::vector<std::string>{path() + "veldrix"});
}

FuzzHome::~FuzzHome() {
  session::ResetDoorState();
  platform::InstallClock(nullptr);
}

const std::string& FuzzHome::path() const { return Directory().path(); }

void FuzzHome::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path() + name, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace fuzz
