// veldrix-cfg: writes the door's binary VELDRIX.CFG from readable text and
// back.
//   veldrix-cfg init FILE         write a file with sensible defaults
//   veldrix-cfg dump FILE         print it as key = value text
//   veldrix-cfg build TEXT FILE   write the binary from such text
#include <cstdio>
#include <string>

#include "door/records/config_record.h"
#include "platform/dos_file.h"
#include "platform/stderr_writer.h"
#include "tools/cfg/cfg_defaults.h"
#include "tools/cfg/cfg_text.h"

namespace {

// The main record and 255 protocol records; dump notes anything after them.
constexpr std::size_t kLargestConfig = session::kConfigBytes + 255 * session::kProtocolBytes;
constexpr std::size_t kLargestText = 1 << 20;

int Usage() {
  platform::WriteStderr(
      "usage: veldrix-cfg init FILE\n"
      "       veldrix-cfg dump FILE\n"
      "       veldrix-cfg build TEXT FILE\n");
  return 2;
}

int Fail(const std::string& message) {
  platform::WriteStderr("veldrix-cfg: " + message + "\n");
  return 1;
}

int Write(const std::string& path, const std::string& bytes) {
  if (int rc = platform::ReplaceFile(path, bytes); rc != 0)
    return Fail("cannot write " + path + " (error " + std::to_string(rc) + ")");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  if (command == "init" && argc == 3) return Write(argv[2], cfgtool::DefaultConfigBytes());
  if (command == "dump" && argc == 3) {
    std::string bytes, text, error;
    if (int rc = platform::ReadWholeFile(argv[2], bytes, kLargestConfig + 1); rc != 0)
      return Fail(std::string("cannot read ") + argv[2] + " (error " + std::to_string(rc) + ")");
    if (!cfgtool::DumpConfig(bytes, text, error)) return Fail(std::string(argv[2]) + ": " + error);
    platform::WriteStdout(text);
    return 0;
  }
  if (command == "build" && argc == 4) {
    std::string text, bytes, error;
    if (int rc = platform::ReadWholeFile(argv[2], text, kLargestText + 1); rc != 0)
      return Fail(std::string("cannot read ") + argv[2] + " (error " + std::to_string(rc) + ")");
    if (text.size() > kLargestText) return Fail(std::string(argv[2]) + ": larger than 1 MB, not a configuration text");
    if (!cfgtool::BuildConfig(text, bytes, error)) return Fail(std::string(argv[2]) + ": " + error);
    for (const std::string& warning : cfgtool::ConfigWarnings(bytes))
      platform::WriteStderr("veldrix-cfg: warning: " + std::string(argv[2]) + ": " + warning + "\n");
    return Write(argv[3], bytes);
  }
  return Usage();
}
