// After a whole session and ResetDoorState, every module's state is what a
// fresh program starts with, so the next run in the same process (a test,
// a fuzz input) starts clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/browser/export_hooks.h"
#include "door/browser/list_screen.h"
#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/local_notice.h"
#include "door/context/visit_file.h"
#include "door/export/export_state.h"
#include "door/serial/line_filters.h"
#include "door/serial/port_layer.h"
#include "door/serial/uart_port.h"
#include "door/session/door_main.h"
#include "door/session/exit_door.h"
#include "door/session/in_use_flag.h"
#include "door/store/list_store.h"
#include "door/term/chat.h"
#include "door/term/input.h"
#include "door/term/local_screen.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "door/term/saved_screen.h"
#include "door/term/status_line.h"
#include "door/term/ticker.h"
#include "platform/console.h"
#include "platform/fossil_driver.h"
#include "platform/local_keyboard.h"
#include "platform/random.h"
#include "platform/speaker.h"
#include "platform/termination.h"
#include "tests/support/door_files.h"
#include "tests/support/fake_line.h"
#include "tests/support/temp_home.h"

namespace {

struct ModuleState {
  const char* name;
  bool atDefault;
};

// Whether each module's state equals its default. The port layer and the
// UART start from the standard port table, which their reset puts in, so
// they are compared with their state after a reset of its own.
std::vector<ModuleState> Modules(const serial::PortLayerState& portLayer, const serial::UartState& uart) {
  const browser::ExportHooks& hooks = browser::TheExportHooks();
  // The console's change count only grows, so a presenter sees a reset too.
  platform::Console console = platform::TheConsole();
  console.changes = 0;
  return {
      {"configuration", session::TheConfigState() == session::ConfigState{}},
      {"session", session::TheSession() == session::DoorSession{}},
      {"local notice", session::TheNotice() == session::NoticeState{}},
      {"activity log", session::TheLog() == session::LogState{}},
      {"visit", session::TheVisit() == session::VisitState{}},
      {"exit", session::TheExit() == session::ExitState{}},
      {"in-use flag", session::TheInUse() == session::InUseState{}},
      {"store", store::TheStore() == store::StoreState{}},
      {"port layer", serial::ThePortLayer() == portLayer},
      {"uart", serial::TheUart() == uart},
      {"line filters", serial::TheLineFilters() == serial::LineFilterState{}},
      {"output", term::TheOutput() == term::OutputState{}},
      {"input", term::TheInput() == term::InputState{}},
      {"local ANSI interpreter", term::TheInterpreter() == term::InterpreterState{}},
      {"multitasker", term::TheMultitasker() == term::MultitaskerState{}},
      {"ticker", term::TheTicker() == term::TickerState{}},
      {"status line", term::TheStatusLine() == term::StatusLineState{}},
      {"saved screens", term::TheSavedScreens() == term::SavedScreenState{}},
      {"chat", term::TheChat() == term::ChatState{}},
      {"browser", browser::TheBrowser() == browser::BrowserState{}},
      {"export hooks", !hooks.DownloadList && !hooks.ViewAd && !hooks.UploadAd},
      {"export", exporting::TheExport() == exporting::ExportState{}},
      {"random", platform::TheRandom() == platform::RandomState{}},
      {"console", console == platform::Console{}},
      {"local keyboard", platform::LocalKeyboardFd() == -1 && !platform::LocalKeyPressed()},
      {"speaker", platform::SpeakerLog().empty()},
      {"run fault", platform::CurrentFault() == platform::RunFault{}},
  };
}

std::vector<std::string> NotAtDefault(const std::vector<ModuleState>& modules) {
  std::vector<std::string> names;
  for (const ModuleState& m : modules)
    if (!m.atDefault) names.push_back(m.name);
  return names;
}

TEST(ResetDoorState, AfterASessionEveryModuleIsAsAtProgramStart) {
  testsupport::TempHome home;
  const serial::PortLayerState portLayer = serial::ThePortLayer();
  const serial::UartState uart = serial::TheUart();
  ASSERT_EQ(NotAtDefault(Modules(portLayer, uart)), std::vector<std::string>{});

  home.Write("VELDRIX.CFG", testsupport::ConfigFromText("BbsName = \"Test Board\"\nPurgeDays = 30\n"));
  home.Write("DOOR.SYS", testsupport::DoorSysText());
  // A logo that saves the cursor and ends in colour: the local screen's
  // ANSI interpreter keeps both.
  home.Write("LOGO.ANS", "\x1b[2;5H\x1b[sThe Test Board\x1b[1;35m\r\n");
  // A caller who leaves the logo, looks through the list, views a board,
  // searches, opens the help, and leaves.
  testsupport::FakeLine line;
  line.Type(" " "\x1b[B\x1b[B" "V" "\x1b" "S" "BOARD\r" "\r" "?" "\x1b" "QY", 1000);  // once the logo is shown
  platform::InstallFossilDriver(&line);
  int code = session::RunDoor({home.path() + "veldrix", "/P" + home.path()});
  platform::InstallFossilDriver(nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_NE(home.Read("VELDRIX.LOG").find("Ann Lee exited Veldrix."), std::string::npos) << home.Read("VELDRIX.LOG");
  // The session moved most modules away from their start.
  EXPECT_GT(NotAtDefault(Modules(portLayer, uart)).size(), 10u);

  session::ResetDoorState();
  EXPECT_EQ(NotAtDefault(Modules(portLayer, uart)), std::vector<std::string>{});
}

}  // namespace
