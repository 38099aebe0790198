#include "door/session/exit_door.h"

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/visit_file.h"
#include "door/session/in_use_flag.h"
#include "door/store/list_sort.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "platform/environment.h"

namespace session {

namespace {

ExitState exitState;

void SayGoodbye() {
  store::BbsList& list = store::TheList();
  if (list.NeedsSort) {
    term::GotoXY(2, 22);
    term::SendTinted("Sorting BBS List...");
    term::ClearEol();
    store::SortList();
    term::SendTinted("Done!");
  }
  // Black first: the row is cleared with the current background, which the
  // highlight of the exit question's Yes may still hold.
  term::SetBack(0);
  term::GotoXY(2, 22);
  term::ClearEol();
  std::string goodbye = platform::HomeDir() + "GOODBYE.ANS";
  if (FileExists(goodbye))
    term::ShowFile(goodbye, false);
  else
    term::SendTinted("Returning To " + TheConfig().BbsName.str() + "...");
  term::GotoXY(1, 24);
  term::ClearEol();
}

}  // namespace

ExitState& TheExit() { return exitState; }
void ResetExit() { exitState = ExitState{}; }

void ExitDoor(bool Forced) {
  // An ending that arrives while the door is already leaving (the carrier
  // drops during the good-bye screen) must not log or record the visit
  // twice; a caller turned away by the in-use check (who hangs up during
  // its notice) never started a session, so nothing is recorded.
  if (!exitState.Exiting && TheInUse().Held) {
    exitState.Exiting = true;
    ReleaseInUseFlag();
    WriteLog(TheSession().UserName + " exited Veldrix.");
    WriteLog("");
    // The lock-out test runs before the visit record is looked up; with no
    // record in hand there is no place in VELDRIX.USR to write one.
    if (TheVisit().Number > 0) SaveVisit();
    if (!Forced) SayGoodbye();
  }
  term::LeaveProgram();
}

}  // namespace session
