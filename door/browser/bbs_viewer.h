// The BBS viewer: one entry in full with a command bar on row 22 (Return,
// View or Upload ANSI Ad, Edit, Delete, Verify). Edit, Delete, Verify and
// the upload belong to the caller who added the entry and to sysops.
#pragma once

namespace browser {

// Views the entry at list position i; back on the list screen afterwards
// (rows 3..22 redrawn, the marker and highlight left to the caller).
void ViewEntry(int i);

}  // namespace browser
