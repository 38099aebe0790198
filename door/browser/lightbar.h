// How the highlight of a lightbar moves: the viewer's command bar, the
// search-field box, the download formats box and the protocol menu all
// take Up or Left for the item before and Down or Right for the one after,
// round from either end, passing over the items the caller may not use.
#pragma once

#include <functional>

namespace browser {

struct Lightbar {
  int count = 1;                          // items 1..count
  std::function<void(int, bool)> draw;    // draws an item marked or unmarked
  std::function<bool(int)> usable;        // unset: every item may be chosen
};

// For a movement key: unmarks `item`, moves it and marks the new one, and
// returns true. Any other key leaves everything as it is (false).
bool MoveLightbar(const Lightbar& bar, unsigned char key, int& item);

}  // namespace browser
