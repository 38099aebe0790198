#include "door/session/door_main.h"

#include "door/session/config.h"
#include "door/session/door_session.h"
#include "door/session/local_notice.h"
#include "platform/console.h"
#include "platform/console_presenter.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace session {

namespace {

// The sysop's terminal shows the console only in a local session, where
// standard input/output is that terminal; in a remote session it is the
// caller's line.
void StartLocalScreen() {
  const DoorSession& s = TheSession();
  if (!s.LocalSession || TheConfig().LocalScreenOff) return;
  if (platform::PresenterStart(0, 1)) platform::AddExitProc(platform::PresenterStop);
}

void DoorMain(const std::vector<std::string>& args) {
  std::vector<std::string> switches(args.begin() + 1, args.end());
  ReadSwitches(switches);
  SetNoticeToStderr(TheSession().LocalSession);
  StartLocalScreen();
  ReadConfigFile();
  // The list store and the caller's screens come next; until they exist
  // the session ends here, and says so.
  const DoorConfig& c = TheConfig();
  LocalNotice("VELDRIX.CFG read: sysop " + c.SysopName.str() + ", board " + c.BbsName.str() +
              ".");
  LocalNotice("The list browser is not part of this build yet; the session ends here.");
  platform::Terminate(0);
}

}  // namespace

int RunDoor(const std::vector<std::string>& args) {
  platform::SetProgramArgs(args);
  int code = 0;
  try {
    DoorMain(args);
  } catch (const platform::Termination& ending) {
    code = ending.exitCode;
  }
  platform::RunExitChain();
  return code;
}

}  // namespace session
