#include "door/session/exit_door.h"

#include "platform/termination.h"

namespace session {

void ExitDoor(bool Forced) {
  (void)Forced;
  platform::Terminate(0);
}

}  // namespace session
