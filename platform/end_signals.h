// SIGTERM (the system or a host ending the program), SIGHUP (the sysop's
// terminal closed) and SIGINT (sent from outside; the sysop's Ctrl-C is a
// key while the screen is up) during a local session. Left at their
// default, each kills the door on the spot and INUSE.FLG keeps every other
// node out until it expires; caught, they are only noted, and the wait loop
// ends the session through its forced exit.
#pragma once

namespace platform {

// Catches the three signals (one that was ignored when the door started stays
// ignored) and watches the sysop's terminal, `terminalFd`, for a hang-up or
// an error (-1: none). Called before the sysop's screen starts, so that
// ncurses keeps its hands off the signals.
void CatchEndSignals(int terminalFd = -1);
// True once one of them has arrived since CatchEndSignals, or the terminal
// has hung up or failed (POLLHUP/POLLERR): that ends the session as SIGHUP
// does, also when the terminal is not the door's controlling terminal or
// hung up while a shell held it.
bool EndSignalled();

}  // namespace platform
