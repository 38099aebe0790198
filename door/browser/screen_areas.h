// Raw clean-ups of parts of the caller's screen that several browser
// screens share. They send the escape sequences the caller's terminal
// expects and keep the door's belief about the caller's colours in step.
#pragma once

namespace browser {

// Rows 3..22 cleared: "ESC[0m", "ESC[3;1H", then twenty times "ESC[K" CR LF.
void ClearContent();
// Row 21 cleared: "ESC[21;1H", "ESC[0m", "ESC[K".
void ClearRow21();
// Row 22 cleared for a question: "ESC[0m", "ESC[22;1H", "ESC[K" and a space.
void StartRow22Prompt();

}  // namespace browser
