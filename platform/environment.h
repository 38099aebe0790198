// Process environment: variables, the program's arguments and its home.
#pragma once

#include <string>
#include <vector>

namespace platform {

std::string GetEnv(const std::string& name);  // "" when unset
void SetEnv(const std::string& name, const std::string& value);

void SetProgramArgs(int argc, char** argv);
void SetProgramArgs(const std::vector<std::string>& args);  // args[0] is the program
const std::vector<std::string>& ProgramArgs();

// Directory of argv[0] with a trailing '/', symlinks not resolved; the
// current directory ("./") for a bare program name.
std::string DirectoryOf(const std::string& programPath);
// DirectoryOf(argv[0]); for a bare program name, the PATH directory the
// program was found in ("./" when none holds it).
std::string HomeDir();

std::string CurrentDir();  // with a trailing '/'

// A path a sysop typed, as the door uses it: an absolute one as typed, "~"
// or "~/..." from $HOME, any other taken from the door's home; "." and ".."
// worked out, so the result names the place really used.
std::string PathFromHome(const std::string& typed);

// True when the descriptor is a terminal.
bool IsTerminal(int fd);

}  // namespace platform
