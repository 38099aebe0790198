// The plain-text list: a banner naming the door, the day and the host
// board, then one block of labelled lines per board, CP437 with CR LF line
// ends, written to HomeDir + ListFileName + ".ASC".
#pragma once

namespace exporting {

// False when the file could not be created ("Fail " is shown at the
// cursor); otherwise the progress marks are shown there.
bool WritePlainList();

}  // namespace exporting
