// The fields menu of a text search: a box over the list with the five
// fields a search may look at (each ticked or crossed), then New String,
// Start Search and Abort Search.
#pragma once

namespace browser {

// True when the caller starts the search; false when the search is given
// up (aborted, no field ticked, or an empty new string). The caller's
// ticks stay for the rest of the session.
bool ChooseSearchFields();

}  // namespace browser
