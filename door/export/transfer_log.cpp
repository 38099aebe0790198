#include "door/export/transfer_log.h"

#include <array>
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

const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void Update(std::uint32_t& crc, const char* bytes, std::size_t n) {
  const auto& table = CrcTable();
  for (std::size_t i = 0; i < n; ++i) {
    crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
  }
}

void Check(int rc, const char* where) {
  if (rc != 0) platform::RunError(rc, where);
}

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
  Check(platform::ReadTextLines(path, lines), "ReadTransferLog");
  session::DeleteFile(path);
  return ParseTransferLine(lines.empty() ? std::string() : lines[0]);
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  Update(crc, bytes.data(), bytes.size());
  return ~crc;
}

std::uint32_t FileCrc32(const std::string& path) {
  platform::DosFile file;
  Check(platform::FileOpen(file, path, platform::OpenMode::Read), "FileCrc32");
  std::uint32_t crc = 0xFFFFFFFFu;
  char block[4096];
  for (;;) {
    std::size_t got = 0;
    int rc = platform::FileRead(file, block, sizeof block, got);
    if (rc != 0) {
      platform::FileClose(file);
      platform::RunError(rc, "FileCrc32");
    }
    if (got == 0) break;
    Update(crc, block, got);
  }
  platform::FileClose(file);
  return ~crc;
}

}  // namespace exporting
