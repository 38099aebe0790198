// Moving through the list on the main screen: pages, the first and last
// line, and the marker one line up or down (wrapping on a single page).
#pragma once

namespace browser {

// A page forward / back, when there is one; the marker goes to the page's
// first line.
void NextPage();
void PrevPage();
// The first line of the list / the last line of the view.
void GoHome();
void GoEnd();
// The marker one line up / down, crossing pages; on a list of one page it
// wraps from the first line to the last and back.
void LineUp();
void LineDown();

}  // namespace browser
