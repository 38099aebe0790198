// exitcfg: the full-screen editor of EXITART.CFG in the current directory.
#pragma once

#include <string>

#include "tools/frame/exitart_config.h"

namespace exitcfg {

struct ExitCfgState {
  exitart::ExitArtConfig cfg;
  bool newConfig = false;    // no EXITART.CFG existed: defaults were made
  std::string foundListDir;  // where the door was found, the default ListDir
  int field = 1;             // 1 ListDir, 2 OutputBase, 3 RandomMode, 4-12 templates
};

ExitCfgState& TheExitCfg();
void ExitCfgReset();

// Loads (or refuses, or makes defaults), runs the form until Esc and saves.
// False when the file was refused with the error box: nothing is saved.
bool EditConfiguration();
// The closing screen: blinking on, cleared, the thanks (and, for a new
// configuration, the advice to read the docs).
void ClosingText();

// The whole program as a test drives it; exit code 0.
int RunExitCfg();

}  // namespace exitcfg
