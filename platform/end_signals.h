// SIGTERM (the system or a host ending the program) and SIGHUP (the sysop's
// terminal closed) during a local session. Left at their default, either
// kills the door on the spot and INUSE.FLG keeps every other node out until
// it expires; caught, they are only counted, and the wait loop ends the
// session through its forced exit.
#pragma once

namespace platform {

// Catches both signals (one that was ignored when the door started stays
// ignored). Called before the sysop's screen starts, so that ncurses keeps
// its hands off them.
void CatchEndSignals();
// True once either signal has arrived since CatchEndSignals.
bool EndSignalled();

}  // namespace platform
