// upgrade04: repairs the comment numbers of a 0.03 list in the current directory.
#include "tools/frame/tool_run.h"
#include "tools/upgrade/upgrade04.h"

int main(int argc, char** argv) {
  return exitart::RunTool(argc, argv, [] { return upgrade::RunUpgrade04(); });
}
