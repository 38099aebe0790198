#include "tools/dszlog/dszlog_run.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/child_process.h"
#include "platform/environment.h"
#include "platform/stderr_writer.h"

namespace dszlog {

namespace fs = std::filesystem;

namespace {

// A directory of our own inside dir, so what the program writes can be
// told apart from what was there before.
bool MakePrivateDir(const fs::path& dir, fs::path& made) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = dir / (".dszlog-" + std::to_string(random()));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      made = candidate;
      return true;
    }
    if (ec) return false;
  }
  return false;
}

// Moves the file into dir under its safe name, or that name with ".1",
// ".2"... when taken: a hard link cannot replace an existing name.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& dir, fs::path& to) {
  const std::string base = SafeName(from.filename().string());
  for (int n = 0; n < 1000; ++n) {
    fs::path candidate = dir / (n == 0 ? base : base + "." + std::to_string(n));
    std::error_code ec;
    fs::create_hard_link(from, candidate, ec);
    if (!ec) {
      fs::remove(from, ec);
      to = candidate;
      return true;
    }
    if (ec != std::errc::file_exists) return false;
  }
  return false;
}

}  // namespace

std::string LogLine(char status, std::int64_t bytes, std::int64_t cps, const std::string& path) {
  return std::string(1, status) + " " + std::to_string(bytes) + " 0 bps " + std::to_string(cps) +
         " cps 0 errors 0 1024 " + path + " -1";
}

std::string SafeName(const std::string& received) {
  std::string name;
  for (unsigned char c : received) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    name += keep ? static_cast<char>(c) : '_';
  }
  while (!name.empty() && name[0] == '.') name.erase(0, 1);
  return name.empty() ? "UPLOAD" : name;
}

int RunDszlog(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    platform::WriteStderr("usage: veldrix-dszlog DIR PROGRAM [ARG...]\n");
    return 2;
  }
  std::error_code ec;
  // The log names the files by a plain full path: a door that passes
  // "./DATA/" logs "/home/DATA/AD.ANS", not "/home/./DATA/AD.ANS".
  const fs::path dir = fs::absolute(args[0], ec).lexically_normal();
  fs::path scratch;
  if (ec || !fs::is_directory(dir) || !MakePrivateDir(dir, scratch)) {
    platform::WriteStderr("veldrix-dszlog: cannot use the directory " + args[0] + "\n");
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const platform::ChildRun run =
      platform::RunInDirectory(std::vector<std::string>(args.begin() + 1, args.end()), scratch.string());
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  const double seconds = ms < 1000 ? 1.0 : static_cast<double>(ms) / 1000.0;
  const bool failed = run.startError != 0 || run.exitStatus != 0;

  std::string lines;
  for (const auto& entry : fs::directory_iterator(scratch, ec)) {
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    const std::int64_t bytes = static_cast<std::int64_t>(entry.file_size(ec));
    fs::path stored;
    if (!MoveWithoutReplacing(entry.path(), dir, stored)) continue;
    lines += LogLine(failed ? 'E' : 'Z', bytes, static_cast<std::int64_t>(bytes / seconds), stored.string()) + "\r\n";
  }
  fs::remove_all(scratch, ec);

  const std::string log = platform::GetEnv("DSZLOG");
  if (!log.empty() && !lines.empty()) {
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << lines;
  }
  return platform::ExitCodeOf(run);
}

}  // namespace dszlog
