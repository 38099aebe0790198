// upgrade03: converts the list files of release 0.02 in the current directory.
#include "platform/stdin_keyboard.h"
#include "tools/frame/tool_run.h"
#include "tools/upgrade/upgrade03.h"

int main(int argc, char** argv) {
  platform::StdinKeyboardStart();
  int code = exitart::RunTool(argc, argv, [] { return upgrade::RunUpgrade03(); });
  platform::StdinKeyboardStop();
  return code;
}
