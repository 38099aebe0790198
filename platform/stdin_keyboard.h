// Standard input as the local keyboard for plain console programs
// (upgrade03), which have no presenter: a terminal is switched to
// unbuffered keys without echo; a pipe or file is read as it comes. While
// the terminal is switched, a signal that ends the program (Ctrl-C, a kill,
// a hang-up) gives the terminal its settings back before it ends it.
#pragma once

namespace platform {

void StdinKeyboardStart();
// Gives a terminal its previous settings back.
void StdinKeyboardStop();

}  // namespace platform
