#include "door/export/transfer_log.h"

#include <vector>

#include "door/context/number_text.h"
#include "door/context/visit_file.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace exporting {

namespace {

constexpr int kWords = 12;
// The DOS door kept 50 characters of a word and 255 of the line; a Linux
// path is longer than either, so the words are kept whole and the line is
// cut only where no path could reach.
constexpr std::size_t kLineLength = 8192;

}  // namespace

TransferLog ParseTransferLine(const std::string& text) {
  const std::string line = text.substr(0, kLineLength);
  std::vector<std::string> words;
  std::size_t at = 0;
  // A word runs to the next space; the spaces after it are skipped, so a
  // line that starts with a space has an empty first word.
  while (static_cast<int>(words.size()) < kWords) {
    std::string word;
    while (at < line.size() && line[at] != ' ') {
      word += line[at];
      ++at;
    }
    while (at < line.size() && line[at] == ' ') ++at;
    words.push_back(word);
  }
  TransferLog log;
  log.Found = true;
  log.Status = words[0].empty() ? 0 : words[0][0];
  log.Bytes = session::DecimalValue(words[1]);
  log.Cps = static_cast<std::uint16_t>(session::DecimalValue(words[4]));
  log.FilePath = words[10];
  return log;
}

TransferLog ReadTransferLog() {
  const std::string path = platform::GetEnv("DSZLOG");
  if (path.empty() || !platform::FileExists(path)) return {};
  std::vector<std::string> lines;
  platform::CheckIo(platform::ReadTextLines(path, lines), "ReadTransferLog");
  session::DeleteFile(path);
  return ParseTransferLine(lines.empty() ? std::string() : lines[0]);
}

}  // namespace exporting
