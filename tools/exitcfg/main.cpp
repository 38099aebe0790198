// exitcfg: edits EXITART.CFG in the current directory on a full-screen form.
#include "platform/console.h"
#include "platform/console_presenter.h"
#include "platform/plain_terminal.h"
#include "platform/stderr_writer.h"
#include "platform/termination.h"
#include "tools/exitcfg/exitcfg_run.h"
#include "tools/frame/tool_run.h"

int main(int argc, char** argv) {
  return exitart::RunTool(argc, argv, [] {
    // The form is drawn on the virtual console and shown by the presenter;
    // only the closing text goes to the terminal as plain coloured lines.
    platform::PlainTerminalStop();
    if (!platform::PresenterStart(0, 1)) {
      platform::WriteStderr("exitcfg: the form needs a terminal on standard input and output\n");
      return 1;
    }
    // However the form ends, the terminal comes back with the plain output
    // on, so a run-time error report (a save that failed) reaches the
    // sysop's terminal and not only the form nobody sees any more.
    platform::AddExitProc([] {
      platform::PresenterStop();
      platform::PlainTerminalStart();
    });
    bool edited = exitcfg::EditConfiguration();
    platform::ConsoleSetAttr(0x07);
    platform::ConsoleClrScr();
    platform::PresenterStop();
    platform::PlainTerminalStart();
    if (edited) exitcfg::ClosingText();
    return 0;
  });
}
