#include "door/browser/lightbar.h"

#include "door/term/input.h"

namespace browser {

bool MoveLightbar(const Lightbar& bar, unsigned char key, int& item) {
  int step = 0;
  if (key == term::kKeyUp || key == term::kKeyLeft) step = -1;
  if (key == term::kKeyDown || key == term::kKeyRight) step = +1;
  if (step == 0) return false;
  int next = item;
  // At most one round: a bar whose other items are all refused stays put.
  for (int tries = 0; tries < bar.count; ++tries) {
    next += step;
    if (next < 1) next = bar.count;
    if (next > bar.count) next = 1;
    if (!bar.usable || bar.usable(next)) break;
  }
  if (bar.usable && !bar.usable(next)) next = item;
  if (next != item) {
    bar.draw(item, false);
    item = next;
    bar.draw(item, true);
  }
  return true;
}

}  // namespace browser
