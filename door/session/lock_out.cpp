#include "door/session/lock_out.h"

#include "door/context/activity_log.h"
#include "door/context/visit_file.h"
#include "door/session/exit_door.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "platform/environment.h"

namespace session {

void LockOut() {
  WriteLog("User is locked out of Veldrix.");
  std::string screen = platform::HomeDir() + "LOCKOUT.ANS";
  if (FileExists(screen)) {
    term::ShowFile(screen, true);
    term::CursorRight(35);
  } else {
    term::SetBack(0);
    term::ClearScreen();
    term::GotoXY(14, 11);
    term::SendTinted("Because Of Your Disruptive Behaviour On This BBS, The");
    term::GotoXY(16, 12);
    term::SendTinted("SysOp Has Removed Your Access To The Door.  When");
    term::GotoXY(15, 13);
    term::SendTinted("S/He Decides That You Are Worthy Of Treatment As A");
    term::GotoXY(20, 14);
    term::SendTinted("Human Being, S/He *MAY* Let You Back In.");
    term::GotoXY(36, 16);
  }
  term::PausePrompt();
  ExitDoor(true);
}

}  // namespace session
