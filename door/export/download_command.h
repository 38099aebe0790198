// The Download command of the main list: the caller picks the formats,
// the door writes them, packs them with the configured archiver, tells the
// archive's size and sends it with the chosen transfer protocol (a local
// sysop gets it copied to a directory instead).
#pragma once

#include <string>

namespace exporting {

void DownloadList();

// True when the last eight characters of the mask are "###-####".
bool ShortPhoneFor(const std::string& phoneMask);

}  // namespace exporting
