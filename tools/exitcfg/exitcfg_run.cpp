#include "tools/exitcfg/exitcfg_run.h"

#include <cctype>

#include "platform/console.h"
#include "platform/key_wait.h"
#include "platform/termination.h"
#include "tools/exitcfg/edit_line.h"
#include "tools/exitcfg/error_box.h"
#include "tools/exitcfg/exitcfg_defaults.h"
#include "tools/exitcfg/form_layout.h"
#include "tools/exitcfg/form_screen.h"
#include "tools/exitcfg/template_pack.h"
#include "tools/frame/colour_writer.h"

namespace exitcfg {

namespace {

ExitCfgState state;

constexpr int kUp = 72, kLeft = 75, kDown = 80, kRight = 77;
constexpr int kPathWidth = 40;

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The text to edit for a path field, and where it is stored.
store::ShortString<40>& PathField(int field) {
  if (field == 1) return state.cfg.ListDir;
  if (field == 2) return state.cfg.OutputBase;
  return state.cfg.Templates[static_cast<std::size_t>(field - 4)];
}

void EditField() {
  if (state.field == 3) {
    state.cfg.RandomMode = state.cfg.RandomMode != 0 ? 0 : 1;
  } else {
    store::ShortString<40>& value = PathField(state.field);
    std::string text = value.str();
    platform::ConsoleGotoXY(kValueColumn, kFirstFieldRow + state.field - 1);
    platform::ConsoleSetAttr(11);
    EditLine(text, kPathWidth, std::string(1, '\0'));
    // Also after Esc: the old value passes through the same rules.
    // A Linux path may end in '/', which is as good as the backslash.
    if (state.field == 1 && (text.empty() || (text.back() != '\\' && text.back() != '/')))
      text += '\\';
    value = UpperCase(text);
  }
  DrawValues(state.cfg);
}

int ReadKey() {
  int key = platform::WaitLocalKey();
  if (key < 0) return 27;  // no keyboard any more: leave as with Esc
  if (key == 0) {
    int scan = platform::WaitLocalKey();
    return scan < 0 ? 27 : 256 + scan;
  }
  return std::toupper(key);
}

void MoveTo(int field) {
  RedrawLabels();
  state.field = field;
}

void FormLoop() {
  state.field = 1;
  for (;;) {
    HighlightLabel(state.field);
    ShowHelp(state.field);
    int key = ReadKey();
    if (key == 256 + kUp || key == 256 + kLeft) {
      MoveTo(state.field == 1 ? kFieldCount : state.field - 1);
    } else if (key == 256 + kDown || key == 256 + kRight) {
      MoveTo(state.field == kFieldCount ? 1 : state.field + 1);
    } else if (key == 13 || key == ' ') {
      EditField();
    } else if (key == 27) {
      return;
    }
  }
}

}  // namespace

ExitCfgState& TheExitCfg() { return state; }
void ExitCfgReset() { state = ExitCfgState{}; }

bool EditConfiguration() {
  state.foundListDir = FindListDir();
  platform::ConsoleShowCursor(false);
  switch (exitart::LoadConfig(exitart::kCfgName, state.cfg)) {
    case exitart::CfgLoad::Ok:
      break;
    case exitart::CfgLoad::BadLayout:
      ShowErrorBox();
      return false;
    case exitart::CfgLoad::Missing:
      state.cfg = DefaultConfig(state.foundListDir);
      state.newConfig = true;
      break;
  }
  DrawForm();
  DrawValues(state.cfg);
  FormLoop();
  PrepareForSave(state.cfg);
  platform::CheckIo(exitart::SaveConfig(exitart::kCfgName, state.cfg), exitart::kCfgName);
  return true;
}

void ClosingText() {
  platform::ConsoleSetBlink(true);
  platform::ConsoleSetAttr(0x07);
  platform::ConsoleClrScr();
  exitart::WriteTinted("Thanks For Using Veldrix!\r\n");
  if (state.newConfig) {
    exitart::WriteTinted("\r\n");
    exitart::WriteTinted("You would do well to read the docs.  Programs perform much better when the\r\n");
    exitart::WriteTinted("SysOp reads the docs to find out what those programs are capable of, and then\r\n");
    exitart::WriteTinted("configures them properly to work with his/her system.\r\n");
    exitart::WriteTinted("\r\n");
  }
  platform::ConsoleShowCursor(true);
}

int RunExitCfg() {
  if (EditConfiguration()) ClosingText();
  return 0;
}

}  // namespace exitcfg
