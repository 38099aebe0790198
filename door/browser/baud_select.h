// The baud-rate selector of the entry editor: the eleven speeds as
// bracketed items over rows 21 and 22, MINIMUM or MAXIMUM in front.
#pragma once

namespace browser {

// Lets the caller choose a speed (1..11), starting on value. With a lower
// bound (1..11; 0 = none) the speeds below it are dimmed and never chosen.
// Escape gives back the starting value. A redraw request redraws the
// entry at list position `position` under the selector.
int BaudSelect(int value, int lower, int position);

}  // namespace browser
