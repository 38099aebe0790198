// ANSI advertisements: a board's owner uploads a screen of ANSI art that
// every caller can view from the board's entry. Each is stored once under
// DATA/ by the CRC-32 of its bytes, so boards with the same advertisement
// share one file.
#pragma once

namespace exporting {

// Takes an advertisement for the entry at list position i: a local sysop
// copies a file from disk, a remote caller sends it with the chosen
// protocol. 1 = only the message row was used (the feature is off);
// 0 = the whole screen was used.
int UploadAd(int i);

// Removes what an upload of a killed session on this node left in its
// receiving directory (DATA/UPLOAD<node>/); the start-up calls it.
void ClearUploadLeftovers();

// Shows the entry's advertisement (true; the screen is left clear), or
// tells that its file is missing and forgets it (false).
bool ViewAd(int i);

}  // namespace exporting
