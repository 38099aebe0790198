// What exitcfg proposes when there is no EXITART.CFG yet.
#pragma once

#include <string>

#include "tools/frame/exitart_config.h"

namespace exitcfg {

// The door's directory, found from the current directory: it when it holds
// the door's program file, else its parent when that does, else "". The
// program file is "veldrix" (or VELDRIX.EXE, from a DOS installation),
// matched without regard to case.
std::string FindListDir();

// RA's text-file directory + "GOODBYE", upper-cased: $RA + "TXTFILES/"
// when RA is set, else the Linux stand-in for C:\RA\TXTFILES\.
std::string DefaultOutputBase();
inline const char* const kDefaultRaTextDir = "/opt/ra/txtfiles/";

// Four templates TEMPLAT1-4 beside the exitcfg program, sequential mode.
exitart::ExitArtConfig DefaultConfig(const std::string& listDir);

}  // namespace exitcfg
