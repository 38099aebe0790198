// The box that refuses an EXITART.CFG in another layout: the screen is
// saved, the box shown with a beep until a key comes, then the screen is
// put back.
#pragma once

namespace exitcfg {

void ShowErrorBox();
// The box alone, at column 20 of rows 10-15.
void DrawErrorBox();

}  // namespace exitcfg
