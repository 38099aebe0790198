// veldrix-spy: the sysop's window on a remote session. It attaches to the
// node's spy socket, shows the door's 80x25 console (status line included)
// on this terminal and sends the sysop's keys back as local keys with
// their scan codes. Ctrl-] detaches; the session goes on.
#pragma once

#include <string>
#include <vector>

namespace spy {

// The key that detaches the viewer (Ctrl-]), never sent to the door.
constexpr unsigned char kDetachKey = 0x1D;

// The door's home: $VELDRIX_HOME when set, otherwise this program's own
// directory (installed beside the door).
std::string DoorHome();

// args[1], when given, is the node number (1 when not). Returns the exit
// code: 0 after detaching or when the session ended, 1 when the door could
// not be watched, 2 for a bad node number.
int RunSpy(const std::vector<std::string>& args);

}  // namespace spy
