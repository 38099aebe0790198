// The word filter: words of VELDRIX.FLT are masked in text that callers
// type, when the sysop has switched the filter on.
#pragma once

#include <string>

namespace browser {

// Masks every occurrence of each filter word (compared in upper case) with
// FilterChar, or, when FilterChar is "@", with characters drawn at random
// from "!@#$^&*". Text is left alone while FilterWords is off.
void FilterText(std::string& text);

}  // namespace browser
