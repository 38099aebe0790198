#include "door/term/sysop_keys.h"

#include <string>

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/serial/port_layer.h"
#include "door/term/chat.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "door/term/saved_screen.h"
#include "door/term/status_line.h"
#include "door/term/ticker.h"
#include "platform/console.h"
#include "platform/console_viewer.h"
#include "platform/memory_left.h"

namespace term {
namespace {

enum SysopScanCodes : unsigned char {
  kScanF1 = 59,
  kScanAltC = 46,
  kScanAltJ = 36,
  kScanAltEquals = 131,
  kScanPgUp = 73,
  kScanPgDn = 81,
  kScanAltT = 20,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF9 = 67,
};

// A message on row 24 of the local console alone, blinking white, that
// waits for one key of the sysop.
void LocalAlert(const char* text) {
  platform::ConsoleGotoXY(2, 24);
  platform::ConsoleTextColor(31);
  platform::ConsoleWriteText(text);
  platform::ConsoleClrEol();
  platform::RefreshViewers();
  WaitSysopKey();
}

}  // namespace

bool SysopKey(unsigned char scan, unsigned char& key) {
  switch (scan) {
    case kScanF1:
      ToggleHelpLine();
      break;
    case kScanAltC:
      key = 0;
      if (TheTicker().ChatActive) return true;
      SetChatActive(true);
      SysopChat();
      key = kKeyRedraw;
      return true;
    case kScanAltJ:
      SysopShell();
      break;
    case kScanAltEquals:
      MemoryReport();
      break;
    case kScanPgUp:
      AdjustTime(5);
      break;
    case kScanPgDn:
      AdjustTime(-5);
      break;
    case kScanAltT:
      EjectCaller();
    case kScanF5:
    case kScanF6:
    case kScanF9:
      break;
    default:
      return false;
  }
  key = 0;
  return true;
}

void InstallSysopConsole() {
  SetSysopKeyDispatcher(SysopKey);
  SetStatusLineRedraw(DrawStatusLine);
}

void SysopShell() {
  int x = platform::ConsoleWhereX(), y = platform::ConsoleWhereY();
  unsigned char attr = platform::ConsoleAttr();
  session::WriteLog("SysOp shelled to DOS.");
  GotoXY(2, 24);
  SendTinted("SysOp Has Shelled To DOS...  Please Wait...");
  ClearEol();
  serial::PortPush();  // the caller reads the notice while the shell runs
  SaveScreen(1);
  platform::ConsoleWindow(1, 1, platform::kConsoleCols, platform::kConsoleRows);
  platform::ConsoleClrScr();
  platform::ConsoleTextColor(15);
  platform::ConsoleWriteText("Type EXIT to return to Veldrix.\r\n");
  platform::ShellOutcome outcome = platform::RunShellAtViewer();
  platform::ConsoleWindow(1, 1, platform::kConsoleCols, platform::kConsoleRows - 1);
  RestoreScreen(1);
  if (outcome == platform::ShellOutcome::NotEnoughMemory) {
    LocalAlert("Not enough memory!");
  } else if (outcome != platform::ShellOutcome::Ran) {
    LocalAlert("Error shelling out!");
  }
  // The shell ran as a child, so the door's own directory never changed.
  Ticker();
  session::WriteLog("SysOp returned from DOS shell.");
  MarkActivity();
  GotoXY(x, y);
  SetColour(attr % 16, attr / 16);
}

void EjectCaller() {
  SendLine("");
  SetColour(15, 0);
  GotoXY(2, 24);
  SendTinted("Returning You To " + session::TheConfig().BbsName.str() + "...");
  ClearEol();
  GiveTimeSlice();
  Delay(400);
  GiveTimeSlice();
  platform::ConsoleWindow(1, 1, platform::kConsoleCols, platform::kConsoleRows);
  platform::ConsoleClrScr();
  session::WriteLog("User ejected from Veldrix by SysOp.");
  EndSession(true);
}

// Written into the cells, so the cursor and the colour stay as they were.
void MemoryReport() {
  std::string text = "Free space in heap: " + std::to_string(platform::MemoryLeftBytes());
  platform::ConsolePutText(1, 1, text, 0x0F);
}

}  // namespace term
