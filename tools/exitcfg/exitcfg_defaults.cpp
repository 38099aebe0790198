#include "tools/exitcfg/exitcfg_defaults.h"

#include <cctype>

#include "platform/dos_file.h"
#include "platform/environment.h"

namespace exitcfg {

namespace {

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

bool HoldsDoor(const std::string& dir) {
  return platform::FileExists(dir + "veldrix") || platform::FileExists(dir + "VELDRIX.EXE");
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string FindListDir() {
  std::string current = platform::CurrentDir();
  if (!EndsInSeparator(current)) current += '/';
  if (HoldsDoor(current)) return current;
  std::string parent = current.substr(0, current.size() - 1);
  std::size_t cut = parent.find_last_of('/');
  if (cut == std::string::npos) return "";
  parent = parent.substr(0, cut + 1);
  return HoldsDoor(parent) ? parent : "";
}

std::string DefaultOutputBase() {
  std::string ra = platform::GetEnv("RA");
  std::string dir;
  if (ra.empty()) {
    dir = kDefaultRaTextDir;
  } else {
    dir = ra;
    if (!EndsInSeparator(dir)) dir += '/';
    dir += "TXTFILES/";
  }
  return UpperCase(dir) + "GOODBYE";
}

exitart::ExitArtConfig DefaultConfig(const std::string& listDir) {
  exitart::ExitArtConfig cfg;
  // Started by a relative path, the program's directory is written out in
  // full: exitart reads the names from wherever it runs.
  std::string home = platform::HomeDir();
  if (home.empty() || home[0] != '/') {
    if (home.rfind("./", 0) == 0) home.erase(0, 2);
    home = platform::CurrentDir() + home;
  }
  for (int t = 0; t < 4; ++t) cfg.Templates[t] = home + "TEMPLAT" + std::to_string(t + 1);
  cfg.TemplateCount = 4;
  cfg.OutputBase = DefaultOutputBase();
  cfg.ListDir = listDir;
  return cfg;
}

}  // namespace exitcfg
