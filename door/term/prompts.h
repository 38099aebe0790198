// The two shared pieces of interaction: the "Paused" prompt, and showing a
// text or ANSI file page by page with a "More?" prompt.
#pragma once

#include <string>

namespace term {

// Waits for one key (as GetKey delivers it) behind an animated "Paused"
// box for ANSI callers, a plain one otherwise, and erases the prompt.
unsigned char PausePrompt();

// The eight characters of marquee frame 1-9.
std::string PausedFrame(int frame);

// Shows the file to the caller and the local console, 23 lines a page, up
// to 10,000 lines or the bytes of as many 255-character lines. False when
// the file cannot be opened or is no regular file (nothing is shown then);
// true when it was shown completely or the caller stopped it.
bool ShowFile(const std::string& path, bool clearFirst);

}  // namespace term
