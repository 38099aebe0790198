// The files a host and a sysop hand the door, written for a test caller:
// the host's DOOR.SYS and the sysop's VELDRIX.CFG built from veldrix-cfg's
// text form. Shared by the tests and the benchmarks of the real door.
#pragma once

#include <string>

namespace testsupport {

// What the host says about the caller; the door reads these lines of a
// DOOR.SYS and no others.
struct DoorSysCaller {
  std::string port = "COM1:";   // line 1
  std::string baud = "28800";   // line 2
  std::string name = "ANN LEE";  // line 10
  std::string level = "20";     // line 15, the security level
  std::string minutes = "60";   // line 19, the time left
  std::string graphics = "GR";  // line 20
};

// A DOOR.SYS of twenty CR LF lines: the caller's, every other line "0".
std::string DoorSysText(const DoorSysCaller& caller = {});

// VELDRIX.CFG from the text `veldrix-cfg build` reads (by the same code);
// a refused text throws std::invalid_argument with the reason, which fails
// the test (or ends the benchmark) there.
std::string ConfigFromText(const std::string& text);

}  // namespace testsupport
