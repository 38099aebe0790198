// veldrix-list: the list outside the door (export, import, check, html).
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/stderr_writer.h"
#include "tools/list/list_run.h"

int main(int argc, char** argv) {
  platform::SetProgramArgs(argc, argv);
  listtool::ListIo io;
  io.Out = [](const std::string& text) { platform::WriteStdout(text); };
  io.Err = [](const std::string& text) { platform::WriteStderr(text); };
  io.Terminal = platform::IsTerminal(2);
  return listtool::RunListTool(std::vector<std::string>(argv, argv + argc), io);
}
