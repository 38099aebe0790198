#include "door/session/door_main.h"

#include "door/browser/browse_list.h"
#include "door/browser/export_hooks.h"
#include "door/browser/list_screen.h"
#include "door/browser/logo_screen.h"
#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/local_notice.h"
#include "door/context/visit_file.h"
#include "door/export/ansi_ads.h"
#include "door/export/export_install.h"
#include "door/export/export_state.h"
#include "door/serial/port_layer.h"
#include "door/session/door_init.h"
#include "door/session/exit_door.h"
#include "door/session/in_use_flag.h"
#include "door/session/run_fault.h"
#include "door/session/store_init.h"
#include "door/store/list_store.h"
#include "door/term/chat.h"
#include "door/term/input.h"
#include "door/term/local_screen.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "door/term/saved_screen.h"
#include "door/term/status_line.h"
#include "door/term/sysop_keys.h"
#include "door/term/ticker.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/fault_signals.h"
#include "platform/local_keyboard.h"
#include "platform/random.h"
#include "platform/speaker.h"
#include "platform/termination.h"

namespace session {

namespace {

void LogEntry() {
  const DoorSession& s = TheSession();
  bool local = s.LocalSession || s.LocalOnLine;
  std::string suffix = local ? "  [Local]" : "  [" + std::to_string(s.Baud) + " baud]";
  if (TheConfig().AutoAdd) suffix += "  [AutoAdd]";
  WriteLog(s.UserName + " entered Veldrix." + suffix);
  if (s.SecurityLevel >= TheConfig().SysopLevel) WriteLog("User has SysOp access.");
}

void EnsureDataDirectory() {
  std::string data = platform::HomeDir() + "DATA";
  if (platform::DirExists(data)) return;
  if (platform::MakeDir(data) != 0) {
    WriteLog("Error creating data directory - Program halted.");
    ExitDoor(true);
  }
  WriteLog("Directory " + data + " created.");
}

void RequireAnsi() {
  if (TheSession().GraphicsLevel >= 3) return;
  WriteLog("User's terminal does not support the ANSI emulation.");
  platform::ConsoleClrScr();
  std::string notice = platform::HomeDir() + "NOANSI.ASC";
  if (FileExists(notice)) {
    term::ShowFile(notice, false);
  } else {
    term::SendLine("");
    term::SendLine("");
    term::SendLine(std::string(27, ' ') + "ZAV BBS Listing Door v0.04\xE1");
    term::SendLine(std::string(22, ' ') + "A shared list of bulletin boards");
    term::SendLine("\r\n");
    term::SendLine("                    YEGADS!!!  Is it possible?!?!  You don't");
    term::SendLine("                     have ANSI!  Well this door absolutely");
    term::SendLine("                     *REQUIRES* that your terminal program");
    term::SendLine("                     supports the ANSI emulation.  You'll");
    term::SendLine("                         just have to find some better");
    term::SendLine("                               terminal software.");
    term::SendLine("\r\n");
  }
  term::CursorRight(36);
  term::PausePrompt();
  ExitDoor(true);
}

// The sysop's status line and keys go into the key wait once the caller is
// known; the chat learns from the browser whether its frame is drawn.
void InstallSysopConsole() {
  term::InstallSysopConsole();
  term::SetChatFrameHooks([] { return browser::TheBrowser().FrameDrawn; },
                          [] { browser::SetFrameDrawn(true); });
}

}  // namespace

void ResetDoorState() {
  ResetConfig();
  ResetSession();
  ResetNotice();
  ResetLog();
  ResetExit();
  ResetInUse();
  ResetVisit();
  store::ResetStore();
  serial::ResetPortLayer();
  term::ResetOutput();
  term::ResetInput();
  term::ResetInterpreter();
  term::ResetMultitasker();
  term::ResetTicker();
  term::ResetStatusLine();
  term::ResetSavedScreens();
  term::ResetChat();
  platform::ResetRandom();
  browser::ResetBrowser();
  browser::ResetExportHooks();
  exporting::ResetExport();
  platform::ConsoleReset();
  platform::LocalKeyboardReset();
  platform::SpeakerReset();
  platform::ClearFault();
  platform::ClearExitChain();
  platform::RemoveFaultSignals();
}

void DoorMain(const std::vector<std::string>& args) {
  term::SetSessionEnding(ExitDoor);
  platform::ConsoleReset();
  serial::ResetPortLayer();
  term::DetectMultitasker();
  InstallFaultHandler();
  term::SetTickerMode(term::kTickerFullScreen);

  exporting::InstallExportHooks();
  DoorInit(std::vector<std::string>(args.begin() + 1, args.end()));
  InstallSysopConsole();
  term::SetLocalAnsi(true);
  CheckInUse();
  ArmFaultSignals();
  LogEntry();
  EnsureDataDirectory();
  exporting::ClearUploadLeftovers();
  RequireAnsi();

  InitialiseStore();
  platform::Randomize();
  const DoorConfig& c = TheConfig();
  if (!c.SkipLogo && !c.AutoAdd) browser::LogoScreen();
  browser::BrowseList();
}

int RunDoor(const std::vector<std::string>& args) {
  // The stored arguments always hold a program name, even when the system
  // started the door with none.
  platform::SetProgramArgs(args);
  int code = platform::RunGuarded([] {
    DoorMain(platform::ProgramArgs());
    return 0;
  });
  bool faulted = platform::CurrentFault().code != 0;
  platform::RunExitChain();
  // The fault report clears the fault, and a reported fault ends with 0.
  if (faulted && platform::CurrentFault().code == 0) code = 0;
  return code;
}

}  // namespace session
