#include "tools/frame/tool_run.h"

#include <string>

#include "platform/environment.h"
#include "platform/plain_terminal.h"
#include "platform/termination.h"

namespace exitart {

int RunToolBody(const std::function<int()>& program) {
  platform::ClearFault();
  int code = platform::RunGuarded(program);
  // The program's exit procedures (exitcfg gives the terminal back there)
  // run before the report, as they did before the run-time library's own.
  platform::RunExitChain();
  const platform::RunFault& fault = platform::CurrentFault();
  if (fault.code != 0) {
    std::string where = fault.where.empty() ? "" : " at " + fault.where;
    platform::PlainWrite(7, "\r\nRuntime error " + std::to_string(fault.code) + where + ".\r\n");
  }
  return code;
}

int RunTool(int argc, char** argv, const std::function<int()>& program) {
  platform::SetProgramArgs(argc, argv);
  platform::PlainTerminalStart();
  int code = RunToolBody(program);
  platform::PlainTerminalStop();
  return code;
}

}  // namespace exitart
