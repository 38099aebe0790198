#include "door/context/door_session.h"

namespace session {

namespace {
DoorSession doorSession;
}

DoorSession& TheSession() { return doorSession; }
void ResetSession() { doorSession = DoorSession{}; }

}  // namespace session
