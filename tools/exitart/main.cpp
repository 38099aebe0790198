// exitart: the logoff screen generator. Reads EXITART.CFG beside the
// program, writes OutputBase.ANS and OutputBase.ASC.
#include "tools/exitart/exitart_run.h"
#include "tools/frame/tool_run.h"

int main(int argc, char** argv) {
  return exitart::RunTool(argc, argv, [] { return exitart::RunExitArt(); });
}
