// Waiting for a key of the local keyboard in the programs that do nothing
// else meanwhile (exitcfg, upgrade03).
#pragma once

namespace platform {

// The next key byte (0 + scan code for extended keys, in two calls), or
// -1 when no key can come any more: no keyboard is attached, no viewer
// offers keys (or they went away) and none is queued. The console's viewers
// are refreshed while waiting; each pass sleeps through the current clock.
int WaitLocalKey();

}  // namespace platform
