#include "door/session/activity_log.h"

#include <vector>

#include "door/session/config.h"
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

std::string Lines(const std::string& text) {
  if (text.empty()) return "\r\n";
  if (text[0] == '\0') return " " + text.substr(1) + "\r\n";
  std::vector<std::string> pieces = Pieces(text);
  std::string out = LogDate() + " " + LogTime() + " \xF9" + pieces[0] + "\r\n";
  for (std::size_t i = 1; i < pieces.size(); ++i) out += kIndent + pieces[i] + "\r\n";
  return out;
}

}  // namespace

std::string LogDate() {
  platform::DateTime now = platform::Now();
  return TwoDigits(now.day) + "/" + TwoDigits(now.month) + "/" + std::to_string(now.year);
}

std::string LogTime() {
  platform::DateTime now = platform::Now();
  return TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
}

int WriteLog(const std::string& text) {
  if (TheConfig().LogDisabled) return 0;
  std::string path = platform::HomeDir() + "VELDRIX.LOG";
  platform::DosFile file;
  bool open = false;
  for (int attempt = 0; attempt < kAttempts && !open; ++attempt) {
    int rc = platform::FileOpen(file, path, platform::OpenMode::Write);
    if (rc == 0) {
      std::int64_t size = 0;
      if (platform::FileSize(file, size) == 0 && platform::FileSeek(file, size) == 0) {
        open = true;
      } else {
        platform::FileClose(file);
      }
    } else if (rc == platform::kFileNotFound) {
      if (platform::FileCreate(file, path) != 0) return rc;  // the line is dropped
      std::string header =
          "            ***  Veldrix Log File was created on " + LogDate() + ".  ***\r\n\r\n";
      platform::FileWrite(file, header.data(), header.size());
      open = true;
    }
  }
  if (!open) return platform::kAccessDenied;
  std::string lines = Lines(text);
  platform::FileWrite(file, lines.data(), lines.size());
  return platform::FileClose(file);
}

}  // namespace session
