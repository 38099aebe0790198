#include "door/context/activity_log.h"

#include <vector>

#include "door/context/config.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/run_error.h"

namespace session {

namespace {

constexpr int kAttempts = 1000;
constexpr std::size_t kPieceWidth = 61;
const char* const kIndent = "                  ";  // 18 blanks, under the text of line one

std::string TwoDigits(int v) {
  return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
}

bool IsBreak(char c) { return c == ' ' || c == '-' || c == '.' || c == '/'; }

// The text in pieces: a long text breaks after a blank, "-", "." or "/",
// or hard at 61 characters when a piece has none of them.
std::vector<std::string> Pieces(std::string rest) {
  std::vector<std::string> pieces;
  while (rest.size() > kPieceWidth) {
    std::string piece = rest.substr(0, kPieceWidth);
    std::string remainder = rest.substr(kPieceWidth);
    while (!piece.empty() && !IsBreak(piece.back())) {
      remainder.insert(remainder.begin(), piece.back());
      piece.pop_back();
    }
    if (piece.empty()) {
      piece = rest.substr(0, kPieceWidth);
      remainder = rest.substr(kPieceWidth);
    }
    pieces.push_back(piece);
    rest = remainder;
  }
  pieces.push_back(rest);
  return pieces;
}

std::string DateOf(const platform::DateTime& t) {
  return TwoDigits(t.day) + "/" + TwoDigits(t.month) + "/" + std::to_string(t.year);
}

std::string TimeOf(const platform::DateTime& t) { return TwoDigits(t.hour) + ":" + TwoDigits(t.minute); }

// Date and time from one reading of the clock, so a line written at the
// stroke of midnight never gets one day's date and the next day's time.
std::string Stamp(const platform::DateTime& t) { return DateOf(t) + " " + TimeOf(t); }

std::string Lines(const std::string& text) {
  if (text.empty()) return "\r\n";
  if (text[0] == '\0') return " " + text.substr(1) + "\r\n";
  std::vector<std::string> pieces = Pieces(text);
  std::string out = Stamp(platform::Now()) + " \xF9" + pieces[0] + "\r\n";
  for (std::size_t i = 1; i < pieces.size(); ++i) out += kIndent + pieces[i] + "\r\n";
  return out;
}

int AppendToLog(const std::string& lines) {
  std::string path = platform::HomeDir() + "VELDRIX.LOG";
  platform::DosFile file;
  bool open = false;
  // Lines are appended with O_APPEND, so nodes writing at the same moment
  // never overwrite each other's lines.
  for (int attempt = 0; attempt < kAttempts && !open; ++attempt) {
    int rc = platform::FileOpen(file, path, platform::OpenMode::Append);
    if (rc == 0) {
      open = true;
    } else if (rc == platform::kFileNotFound) {
      // Created without truncating: another node may create it too.
      if (platform::FileOpenOrCreate(file, path) != 0) return rc;  // the line is dropped
      std::int64_t size = 0;
      if (platform::FileSize(file, size) == 0 && size == 0) {
        std::string header =
            "            ***  Veldrix Log File was created on " + LogDate() + ".  ***\r\n\r\n";
        int written = platform::FileWrite(file, header.data(), header.size());
        if (written != 0) return written;  // the line is dropped
      }
      int closed = platform::FileClose(file);
      if (closed != 0) return closed;
    }
  }
  if (!open) return platform::kAccessDenied;
  // A write that fails (a full disk) is reported even when the close that
  // follows succeeds.
  int written = platform::FileWrite(file, lines.data(), lines.size());
  int closed = platform::FileClose(file);
  return written != 0 ? written : closed;
}

}  // namespace

LogState& TheLog() {
  static LogState state;
  return state;
}

void ResetLog() { TheLog() = LogState{}; }

std::string LogDate() { return DateOf(platform::Now()); }

std::string LogTime() { return TimeOf(platform::Now()); }

int WriteLog(const std::string& text) {
  if (TheConfig().LogDisabled) return 0;
  if (TheLog().BatchDepth > 0) {
    TheLog().Pending += Lines(text);
    return 0;
  }
  return AppendToLog(Lines(text));
}

LogBatch::LogBatch() { ++TheLog().BatchDepth; }

LogBatch::~LogBatch() {
  if (--TheLog().BatchDepth > 0) return;
  std::string lines;
  lines.swap(TheLog().Pending);
  if (!lines.empty()) AppendToLog(lines);
}

}  // namespace session
