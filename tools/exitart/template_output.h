// One output of a run: a template file (.ANS or .ASC) filled with the
// entries and written to the output file of the same extension.
#pragma once

#include <string>

#include "tools/exitart/entry_pick.h"

namespace exitart {

// Announces nothing itself; reports a missing template ("File Not Found:",
// then a half-second wait) or an output it cannot create ("Error creating
// file!") and shows the running percentage. A read or write fault ends the
// program through platform::RunError.
void GenerateOutput(const std::string& templatePath, const std::string& outputPath,
                    const Entries& entries);

}  // namespace exitart
