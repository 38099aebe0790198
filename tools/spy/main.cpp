// veldrix-spy [NODE]: watches the door's console of a remote session.
#include <string>
#include <vector>

#include "platform/environment.h"
#include "tools/spy/spy_run.h"

int main(int argc, char** argv) {
  platform::SetProgramArgs(argc, argv);
  return spy::RunSpy(std::vector<std::string>(argv, argv + argc));
}
