// VELDRIX.LOG, the shared activity log: one line per event, appended by
// every node, opened and closed for each line (or each batch of lines).
#pragma once

#include <string>

namespace session {

// Appends `text` as an event line ("DD/MM/YYYY HH:MM " + 0xF9 + text, long
// texts spread over indented lines of at most 61 characters), an empty line
// for an empty text, or a raw line for a text starting with character 0.
// Returns 0 when the line reached the log, else the fault code of the open,
// write or close that failed (the line is then lost, nothing else);
// nothing is written when the log is disabled.
int WriteLog(const std::string& text);

// While a LogBatch lives, WriteLog collects the lines and the batch's end
// appends them in one go: a start-up purge of hundreds of entries would
// otherwise open and close the log twice per entry. Nested batches write at
// the end of the outermost one.
// The open batch of lines, if any.
struct LogState {
  bool operator==(const LogState&) const = default;
  int BatchDepth = 0;
  std::string Pending;
};

LogState& TheLog();
void ResetLog();  // no batch open

class LogBatch {
 public:
  LogBatch();
  ~LogBatch();
  LogBatch(const LogBatch&) = delete;
  LogBatch& operator=(const LogBatch&) = delete;
};

// The date and time as the log writes them.
std::string LogDate();  // DD/MM/YYYY of now
std::string LogTime();  // HH:MM of now

}  // namespace session
