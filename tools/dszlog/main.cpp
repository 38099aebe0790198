// veldrix-dszlog DIR PROGRAM [ARG...]: see dszlog_run.h.
#include <string>
#include <vector>

#include "tools/dszlog/dszlog_run.h"

int main(int argc, char** argv) {
  return dszlog::RunDszlog(std::vector<std::string>(argv + 1, argv + argc));
}
