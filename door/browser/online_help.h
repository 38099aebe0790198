// The online help of the main list screen ("?").
#pragma once

namespace browser {

// The help text in rows 3..22, the Paused prompt, then the list again at
// the page and line the caller left.
void ShowHelp();

}  // namespace browser
