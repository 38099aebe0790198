// The transfer log: the one line a DSZ-style protocol writes into the file
// named by DSZLOG.
#pragma once

#include <cstdint>
#include <string>

namespace exporting {

struct TransferLog {
  bool Found = false;
  char Status = 0;             // the first character of word 1; 0 when empty
  std::int32_t Bytes = 0;      // word 2
  std::uint16_t Cps = 0;       // word 5, its low 16 bits
  std::string FilePath;        // word 11
};

// Reads the first line of $DSZLOG and deletes the file; Found is false
// (and nothing else set) when the variable is empty or the file missing.
TransferLog ReadTransferLog();
// The words of a log line as the protocol wrote it.
TransferLog ParseTransferLine(const std::string& line);

}  // namespace exporting
