#include "tests/support/temp_home.h"

#include <string>
#include <vector>

#include "platform/environment.h"
#include "tests/support/door_state.h"

namespace testsupport {

TempHome::TempHome() {
  clock_.Set(kTestYear, kTestMonth, kTestDay, 12, 0, 0);
  platform::InstallClock(&clock_);
  ResetAllDoorState();
  platform::SetProgramArgs(std::vector<std::string>{path() + "veldrix"});
}

TempHome::~TempHome() {
  ResetAllDoorState();
  platform::InstallClock(nullptr);
}

}  // namespace testsupport
