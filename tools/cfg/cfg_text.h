// VELDRIX.CFG <-> readable text: `key = value` lines for the main record,
// then one [protocol] section per protocol record. Text values are quoted;
// bytes outside printable ASCII are written as \xHH, so any byte survives.
// Lines starting with '#' are comments.
#pragma once

#include <string>
#include <vector>

namespace cfgtool {

// The text form of a whole file. False (with a message) for a file shorter
// than the main record.
bool DumpConfig(const std::string& fileBytes, std::string& text, std::string& error);

// Builds the file from text. Keys left out keep the defaults of
// `veldrix-cfg init`; a missing ProtocolCount is the number of sections.
// On bad text returns false and an error naming the line.
bool BuildConfig(const std::string& text, std::string& fileBytes, std::string& error);

// Values the door takes only in part, one sentence each (ListFormats bits
// above the five formats). `build` prints them, `dump` notes them.
std::vector<std::string> ConfigWarnings(const std::string& fileBytes);

}  // namespace cfgtool
