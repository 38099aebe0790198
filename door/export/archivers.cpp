#include "door/export/archivers.h"

#include <algorithm>

#include "door/context/config.h"
#include "door/export/external_programs.h"
#include "platform/environment.h"

namespace exporting {

namespace {

// The configured directory of the archivers, with '/' between names.
std::string Program(const std::string& name) {
  std::string dir = session::TheConfig().ArchiverPath.str();
  std::replace(dir.begin(), dir.end(), '\\', '/');
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return ShellWord(dir + name);
}

}  // namespace

std::string ArchiveExtension(int archiver) {
  switch (archiver) {
    case 1: return "ZIP";
    case 2: return "ARJ";
    case 3: return "LZH";
    case 4: return "RAR";
    default: return "";
  }
}

std::string ArchivePath(int archiver) {
  return platform::HomeDir() + session::TheConfig().ListFileName.str() + "." +
         ArchiveExtension(archiver);
}

std::string FileListPath() { return platform::HomeDir() + "VELDRIX.TMP"; }

std::string ArchiverCommand(int archiver) {
  const std::string archive = ShellWord(ArchivePath(archiver));
  const std::string list = ShellWord(FileListPath());
  switch (archiver) {
    case 1: return Program("zip") + " -q -m -j " + archive + " -@ < " + list + " >/dev/null";
    case 2: return Program("arj") + " m -y -e " + archive + " !" + list + " >/dev/null";
    // lha takes no list file and keeps the names as given: it runs in the
    // home directory on the bare names.
    // The archive is named from the home as well: the home may be a
    // relative path, which the cd would move.
    case 3:
      return "cd " + ShellWord(platform::HomeDir()) + " && sed 's|.*/||' VELDRIX.TMP | xargs -d '\\n' " +
             Program("lha") + " mq2 " +
             ShellWord(session::TheConfig().ListFileName.str() + "." + ArchiveExtension(3)) + " >/dev/null";
    case 4: return Program("rar") + " m -ep -inul -y " + archive + " @" + list;
    default: return "";
  }
}

}  // namespace exporting
