#include "platform/dos_file.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/end_signals.h"
#include "platform/fossil_driver.h"
#include "platform/open_directory.h"
#include "platform/run_error.h"

namespace platform {

namespace {

long operations = 0;
long killAt = 0;

void Operation() {
  ++operations;
  if (killAt != 0 && operations >= killAt) ::kill(::getpid(), SIGKILL);
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring case, or "".
std::string FindCaseless(const std::string& dir, const std::string& name) {
  const OpenDirectory d = OpenDirectoryAt(dir.empty() ? "." : dir);
  if (!d) return "";
  while (dirent* e = ::readdir(d.get())) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) return e->d_name;
  }
  return "";
}

int Fail(bool writing = false) { return FaultFromErrno(errno, writing); }

// DOS tells a missing file (2) from a missing directory on the way (3).
int OpenFail(const std::string& path, bool writing) {
  int err = errno;
  if (err == ENOENT) {
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat st;
      if (::stat(path.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return kPathNotFound;
    }
  }
  return FaultFromErrno(err, writing);
}

}  // namespace

namespace {

// The existing entry of directory `result` named `part`, exactly or else
// ignoring case; "" when there is none.
std::string ExistingEntry(const std::string& result, const std::string& part) {
  if (Exists(result + part)) return part;
  return FindCaseless(result.empty() ? "." : result, part);
}

// The common cases cost one or two looks instead of one per component: a
// name without backslashes that exists as given, and one whose directory
// exists as given (the last component is then matched as the walk would).
bool ResolvedQuickly(const std::string& name, std::string& resolved) {
  if (name.find('\\') != std::string::npos) return false;
  if (Exists(name)) {
    resolved = name;
    return true;
  }
  std::size_t slash = name.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string last = name.substr(slash == std::string::npos ? 0 : slash + 1);
  if (last.empty() || last == "." || last == "..") return false;
  struct stat st;
  if (!dir.empty() && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return false;
  std::string match = FindCaseless(dir.empty() ? "." : dir, last);
  resolved = dir + (match.empty() ? last : match);
  return true;
}

}  // namespace

std::string ResolvePath(const std::string& dosName) {
  const std::string& name = dosName;
  if (name.empty()) return name;
  std::string quick;
  if (ResolvedQuickly(name, quick)) return quick;

  std::string result;
  std::size_t pos = 0;
  if (name[0] == '/' || name[0] == '\\') {
    result = "/";
    pos = 1;
  }
  bool stillExisting = true;  // once a component is missing, stop searching
  while (pos <= name.size()) {
    std::size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(pos, slash - pos);
    pos = slash + 1;
    // A Linux name may hold a backslash (a home directory "ho\me"): such a
    // name is one component when it exists; otherwise backslashes separate,
    // as they did under DOS.
    std::vector<std::string> pieces;
    bool literal = part.find('\\') == std::string::npos ||
                   (stillExisting && !ExistingEntry(result, part).empty());
    std::size_t start = 0;
    while (!literal && start <= part.size()) {
      std::size_t cut = part.find('\\', start);
      if (cut == std::string::npos) cut = part.size();
      pieces.push_back(part.substr(start, cut - start));
      start = cut + 1;
    }
    if (literal) pieces.push_back(part);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::string& piece = pieces[i];
      if (piece.empty()) continue;
      std::string candidate = result + piece;
      if (stillExisting && !Exists(candidate) && piece != "." && piece != "..") {
        std::string match = FindCaseless(result.empty() ? "." : result, piece);
        if (!match.empty())
          candidate = result + match;
        else
          stillExisting = false;
      }
      result = candidate;
      if (slash < name.size() || i + 1 < pieces.size()) result += '/';
    }
  }
  return result;
}

bool FileExists(const std::string& dosName) {
  struct stat st;
  return ::stat(ResolvePath(dosName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirExists(const std::string& dosName) {
  // A directory counts only when it can be entered, as changing into it
  // under DOS would tell.
  std::string path = ResolvePath(dosName);
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool SameFile(const std::string& dosNameA, const std::string& dosNameB) {
  struct stat a, b;
  return ::stat(ResolvePath(dosNameA).c_str(), &a) == 0 && ::stat(ResolvePath(dosNameB).c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

DosFile::~DosFile() {
  if (fd >= 0) ::close(fd);
}

DosFile::DosFile(DosFile&& other) noexcept : fd(other.fd), path(std::move(other.path)) { other.fd = -1; }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = other.fd;
    path = std::move(other.path);
    other.fd = -1;
  }
  return *this;
}

namespace {

// Which files an open accepts besides a regular file.
enum class Accept { RegularOnly, Devices };

// Opens without ever blocking: a named pipe with no writer would hold
// open() (and every read after it) for ever, where a hang-up or the host's
// SIGTERM is never seen. A pipe or socket is no door file and is refused as
// a directory is; so is every other file that is not a regular one when
// only regular files are accepted. A device (a link to /dev/null or
// /dev/zero) is otherwise kept: every read the door makes is bounded.
int OpenChecked(DosFile& file, int flags, mode_t mode, Accept accept, bool writing) {
  file.fd = ::open(file.path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  // ENXIO: a socket, or a pipe opened for writing that no one reads.
  if (file.fd < 0) return errno == ENXIO ? kAccessDenied : OpenFail(file.path, writing);
  struct stat st;
  bool refused = ::fstat(file.fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) ||
                 S_ISSOCK(st.st_mode) || (accept == Accept::RegularOnly && !S_ISREG(st.st_mode));
  if (refused) {
    ::close(file.fd);
    file.fd = -1;
    return kAccessDenied;
  }
  // (A regular file never blocks, with or without the flag.)
  if (!S_ISREG(st.st_mode)) ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

int OpenAs(DosFile& file, const std::string& dosName, OpenMode mode, Accept accept) {
  Operation();
  if (file.IsOpen()) FileRelease(file);
  file.path = ResolvePath(dosName);
  int flags = mode == OpenMode::Read        ? O_RDONLY
              : mode == OpenMode::Write     ? O_WRONLY
              : mode == OpenMode::Append    ? O_WRONLY | O_APPEND
                                            : O_RDWR;
  struct stat st;
  if (::stat(file.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  return OpenChecked(file, flags, 0, accept, false);
}

}  // namespace

int FileOpen(DosFile& file, const std::string& dosName, OpenMode mode) {
  return OpenAs(file, dosName, mode, Accept::Devices);
}

int FileOpenText(DosFile& file, const std::string& dosName) {
  return OpenAs(file, dosName, OpenMode::Read, Accept::RegularOnly);
}

int FileCreate(DosFile& file, const std::string& dosName) {
  Operation();
  if (file.IsOpen()) FileRelease(file);
  file.path = ResolvePath(dosName);
  return OpenChecked(file, O_RDWR | O_CREAT | O_TRUNC, 0666, Accept::Devices, true);
}

int FileOpenOrCreate(DosFile& file, const std::string& dosName, bool* created) {
  Operation();
  if (file.IsOpen()) FileRelease(file);
  file.path = ResolvePath(dosName);
  if (created != nullptr) {
    // Created here only when no one else had made it: the exclusive create
    // tells, and a file that is there already is opened as it is.
    *created = false;
    int rc = OpenChecked(file, O_RDWR | O_CREAT | O_EXCL, 0666, Accept::Devices, true);
    if (rc == 0) *created = true;
    if (rc == 0 || errno != EEXIST) return rc;
  }
  return OpenChecked(file, O_RDWR | O_CREAT, 0666, Accept::Devices, true);
}

int FileRead(DosFile& file, void* buffer, std::size_t count, std::size_t& got) {
  Operation();
  got = 0;
  if (!file.IsOpen()) return kFileNotOpen;
  char* out = static_cast<char*>(buffer);
  while (got < count) {
    ssize_t n = ::read(file.fd, out + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

int FileWrite(DosFile& file, const void* buffer, std::size_t count) {
  Operation();
  if (!file.IsOpen()) return kFileNotOpen;
  const char* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(file.fd, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(true);
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int FileSeek(DosFile& file, std::int64_t position) {
  Operation();
  if (!file.IsOpen()) return kFileNotOpen;
  return ::lseek(file.fd, position, SEEK_SET) < 0 ? Fail() : 0;
}

int FileSize(DosFile& file, std::int64_t& size) {
  Operation();
  size = 0;
  if (!file.IsOpen()) return kFileNotOpen;
  struct stat st;
  if (::fstat(file.fd, &st) != 0) return Fail();
  size = st.st_size;
  return 0;
}

int FileTruncate(DosFile& file) {
  Operation();
  if (!file.IsOpen()) return kFileNotOpen;
  off_t here = ::lseek(file.fd, 0, SEEK_CUR);
  if (here < 0) return Fail();
  return ::ftruncate(file.fd, here) != 0 ? Fail(true) : 0;
}

int FileSync(DosFile& file) {
  Operation();
  if (!file.IsOpen()) return kFileNotOpen;
  return ::fsync(file.fd) != 0 ? Fail(true) : 0;
}

int FileClose(DosFile& file) {
  Operation();
  if (!file.IsOpen()) return kFileNotOpen;
  int rc = ::close(file.fd);
  file.fd = -1;
  return rc != 0 ? Fail() : 0;
}

void FileRelease(DosFile& file) { static_cast<void>(FileClose(file)); }

int FileRename(const std::string& fromDosName, const std::string& toDosName) {
  Operation();
  std::string from = ResolvePath(fromDosName);
  std::string to = ResolvePath(toDosName);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return Fail(true);
  // A file system without the no-replace rename: a hard link cannot replace
  // either (a directory, which cannot be linked, is looked at first).
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return kAccessDenied;
  if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) != 0 ? Fail(true) : 0;
  if (errno == EEXIST) return kAccessDenied;
  return ::rename(from.c_str(), to.c_str()) != 0 ? Fail(true) : 0;
}

bool NameExists(const std::string& dosName) {
  struct stat st;
  return ::lstat(ResolvePath(dosName).c_str(), &st) == 0;
}

int FileDelete(const std::string& dosName) {
  Operation();
  std::string path = ResolvePath(dosName);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  return ::unlink(path.c_str()) != 0 ? Fail(true) : 0;
}

int MakeDir(const std::string& dosName) {
  std::string path = ResolvePath(dosName);
  return ::mkdir(path.c_str(), 0777) != 0 ? Fail(true) : 0;
}

int ListFiles(const std::string& dosDir, std::vector<std::string>& names) {
  names.clear();
  std::string path = ResolvePath(dosDir);
  const OpenDirectory dir = OpenDirectoryAt(path);
  if (!dir) return Fail(false);
  while (dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    struct stat info {};
    if (::stat((path + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  return 0;
}

int ReadWholeFile(const std::string& dosName, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  DosFile file;
  int rc = FileOpen(file, dosName, OpenMode::Read);
  if (rc != 0) return rc;
  char buffer[65536];
  while (bytes.size() < maxBytes) {
    std::size_t got = 0;
    std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    rc = FileRead(file, buffer, want, got);
    if (rc != 0 || got == 0) break;
    bytes.append(buffer, got);
  }
  FileRelease(file);
  return rc;
}

int ReadTextLines(const std::string& dosName, std::vector<std::string>& lines, std::size_t maxLines) {
  lines.clear();
  DosFile file;
  int rc = FileOpenText(file, dosName);
  if (rc != 0) return rc;
  // A regular file ends, so each line is read to its end whatever its
  // length; a file of gigabytes without a line end would still take
  // seconds, so an end signal or a hang-up stops the reading between two
  // pieces, and the door's next look at the line ends the session.
  const int hangups = HangupSignals();
  std::string line;
  bool pending = false;
  bool afterCr = false;  // a LF right after a CR ends no second line
  bool ended = false;
  char buffer[65536];
  while (!ended && lines.size() < maxLines) {
    if (EndSignalled() || HangupSignals() != hangups) break;
    std::size_t got = 0;
    rc = FileRead(file, buffer, sizeof buffer, got);
    if (rc != 0 || got == 0) break;
    for (std::size_t i = 0; i < got && !ended; ++i) {
      char c = buffer[i];
      bool lf = afterCr && c == '\n';
      afterCr = c == '\r';
      if (lf) continue;
      if (c == 26) {
        ended = true;
      } else if (c == '\r' || c == '\n') {
        lines.push_back(line);
        line.clear();
        pending = false;
        ended = lines.size() >= maxLines;
      } else {
        if (line.size() < kTextLineLength) line += c;
        pending = true;
      }
    }
  }
  FileRelease(file);
  if (rc != 0) return rc;
  if (pending && lines.size() < maxLines) lines.push_back(line);
  return 0;
}

namespace {

// The file a chain of symbolic links ends at (the path itself when it is
// no link); a relative link counts from the directory it lies in.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
    ssize_t got = ::readlink(path.c_str(), link.data(), link.size());
    if (got <= 0) break;
    link.resize(static_cast<std::size_t>(got));
    std::size_t slash = path.find_last_of('/');
    path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return path;
}

// The new file takes the old one's mode, and its owner and group as far as
// this user may give them (a group member can still keep the group).
void KeepModeAndOwner(int fd, const std::string& old) {
  struct stat st;
  if (::stat(old.c_str(), &st) != 0) return;
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  ::fchmod(fd, st.st_mode & 07777);  // after the owner: a change of owner clears set-id bits
}

}  // namespace

namespace {

// "<name>.tmp-<pid>" -> pid, or 0 when `entry` is no temporary file of `name`.
long TempOwner(const std::string& entry, const std::string& name) {
  std::string prefix = name + ".tmp-";
  if (entry.compare(0, prefix.size(), prefix) != 0 || entry.size() == prefix.size()) return 0;
  long pid = 0;
  for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
    if (entry[i] < '0' || entry[i] > '9' || pid > 99999999) return 0;
    pid = pid * 10 + (entry[i] - '0');
  }
  return pid;
}

void RemoveStaleTempsOf(const std::string& target) {
  std::size_t slash = target.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const OpenDirectory d = OpenDirectoryAt(dir);
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d.get())) {
    long pid = TempOwner(e->d_name, name);
    // A rewrite still running in a live process is left alone.
    if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      stale.push_back(e->d_name);
  }
  for (const std::string& entry : stale) ::unlink((slash == std::string::npos ? entry : dir + entry).c_str());
}

}  // namespace

void RemoveStaleTemporaries(const std::string& dosName) {
  RemoveStaleTempsOf(FollowLinks(ResolvePath(dosName)));
}

FileReplacement::~FileReplacement() {
  if (temp.empty()) return;
  if (file.IsOpen()) FileRelease(file);
  ::unlink(temp.c_str());
}

int BeginReplacement(FileReplacement& r, const std::string& dosName) {
  // Through a link, the file it names is replaced in its own directory, so
  // the link and everyone else who writes through it stay on the one file.
  r.target = FollowLinks(ResolvePath(dosName));
  RemoveStaleTempsOf(r.target);
  r.temp = r.target + ".tmp-" + std::to_string(::getpid());
  int rc = FileCreate(r.file, r.temp);
  if (rc != 0) {
    r.temp.clear();
    return rc;
  }
  KeepModeAndOwner(r.file.fd, r.target);
  return 0;
}

int CommitReplacement(FileReplacement& r) {
  if (r.temp.empty()) return kFileNotOpen;
  int rc = FileSync(r.file);
  if (r.file.IsOpen()) {
    int closeRc = FileClose(r.file);
    if (rc == 0) rc = closeRc;
  }
  if (rc == 0) Operation();
  if (rc == 0 && ::rename(r.temp.c_str(), r.target.c_str()) != 0) rc = Fail(true);
  if (rc != 0) ::unlink(r.temp.c_str());
  r.temp.clear();
  return rc;
}

int ReplaceFile(const std::string& dosName, const std::string& bytes) {
  FileReplacement replacement;
  int rc = BeginReplacement(replacement, dosName);
  if (rc == 0) rc = FileWrite(replacement.file, bytes.data(), bytes.size());
  if (rc == 0) rc = CommitReplacement(replacement);
  return rc;
}

void KillAtFileOperation(long n) {
  operations = 0;
  killAt = n;
}

long FileOperationCount() { return operations; }

}  // namespace platform
