// DOS-style file access on POSIX files.
//
// Door file names may use '\' or '/' and any letter case: each path
// component is matched exactly first, then case-insensitively, so
// "VELDRIX.IDX", "Veldrix.Cfg" or a path a sysop typed in upper case finds
// the real file. A component that does not exist yet keeps the spelling it
// was given, so new files get the names the door chooses (upper case).
//
// Operations return a run-time fault code (0 = success), the way the DOS
// program checked IOResult; callers decide whether a failure is a fault,
// and the compiler tells when a caller forgets to decide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Resolves a DOS-style name to the path of an existing file or directory,
// or to the best path for creating it.
std::string ResolvePath(const std::string& dosName);

bool FileExists(const std::string& dosName);  // false for a directory
// True when anything at all goes by the name: a file, a directory, or a
// link, even one that leads nowhere.
bool NameExists(const std::string& dosName);
bool DirExists(const std::string& dosName);  // and it can be entered
// True when both names lead to one existing file (links followed), as a
// directory typed in two spellings would.
bool SameFile(const std::string& dosNameA, const std::string& dosNameB);

// Append opens for writing at the end of the file, so lines written by
// several nodes at once never overwrite each other.
enum class OpenMode { Read, Write, ReadWrite, Append };

// An open file closes itself when it goes out of scope, also when a
// run-time fault unwinds past it; FileClose is still called where its
// result matters (after writing). Move-only: one owner per descriptor.
struct DosFile {
  bool operator==(const DosFile&) const = default;
  int fd = -1;
  std::string path;  // the resolved path

  DosFile() = default;
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;

  bool IsOpen() const { return fd >= 0; }
};

// No open blocks: a named pipe or a socket is refused as a directory is
// (access denied, 5); a device is opened.
[[nodiscard]] int FileOpen(DosFile& file, const std::string& dosName, OpenMode mode);
// Opens a file the door reads as text (a drop file, a list of names, a
// screen it shows) for reading: anything but a regular file is refused as
// a directory is.
[[nodiscard]] int FileOpenText(DosFile& file, const std::string& dosName);
// Creates or truncates the file (Rewrite).
[[nodiscard]] int FileCreate(DosFile& file, const std::string& dosName);
// Opens the file for reading and writing, creating it empty when missing;
// an existing file is never truncated, even when another node creates it
// at the same moment. With `created`, tells whether this call made it.
[[nodiscard]] int FileOpenOrCreate(DosFile& file, const std::string& dosName, bool* created = nullptr);
// Reads up to `count` bytes; `got` tells how many arrived (0 at end of file).
[[nodiscard]] int FileRead(DosFile& file, void* buffer, std::size_t count, std::size_t& got);
[[nodiscard]] int FileWrite(DosFile& file, const void* buffer, std::size_t count);
[[nodiscard]] int FileSeek(DosFile& file, std::int64_t position);
[[nodiscard]] int FileSize(DosFile& file, std::int64_t& size);
// Cuts the file at the current position.
[[nodiscard]] int FileTruncate(DosFile& file);
[[nodiscard]] int FileSync(DosFile& file);
[[nodiscard]] int FileClose(DosFile& file);
// Closes a file whose close can lose nothing: it was only read, or what was
// written to it is given up. After writing, FileClose's result tells whether
// the data reached the file.
void FileRelease(DosFile& file);

// Like DOS, a rename never replaces what already has the new name: it then
// fails with access denied (5).
[[nodiscard]] int FileRename(const std::string& fromDosName, const std::string& toDosName);
[[nodiscard]] int FileDelete(const std::string& dosName);
[[nodiscard]] int MakeDir(const std::string& dosName);
// The names of the plain files in a directory (no directories, no links
// that lead elsewhere than to a file), in no particular order.
[[nodiscard]] int ListFiles(const std::string& dosDir, std::vector<std::string>& names);

// Reads a text file (a regular file, see FileOpenText) as lines, accepting
// CR LF and LF endings (and a lone CR); a Ctrl-Z ends the text as it did
// under DOS. Lines are bounded as the DOS program's 255-character strings
// were: a line is read to its end, whatever its length, and keeps its
// first 255 characters; reading stops after `maxLines` lines, or early
// when an end signal or a hang-up arrives.
constexpr std::size_t kTextLineLength = 255;
constexpr std::size_t kTextLinesMax = 10000;
[[nodiscard]] int ReadTextLines(const std::string& dosName, std::vector<std::string>& lines,
                  std::size_t maxLines = kTextLinesMax);

// Reads a file into memory, at most its first `maxBytes`.
[[nodiscard]] int ReadWholeFile(const std::string& dosName, std::string& bytes,
                  std::size_t maxBytes = static_cast<std::size_t>(-1));

// Writes a whole file through a temporary file in the same directory and a
// rename, so a crash leaves either the old or the new file, never half.
// Temporary files that killed rewrites of this file left behind (their
// process is gone) are removed first, here and in BeginReplacement.
[[nodiscard]] int ReplaceFile(const std::string& dosName, const std::string& bytes);

// Removes the temporary files that killed rewrites of this file left, as
// ReplaceFile does; for a start-up that may not rewrite it soon.
void RemoveStaleTemporaries(const std::string& dosName);

// A whole-file rewrite written in pieces, with the same guarantee: the
// pieces go to a temporary file beside the file (beside the file a link
// names), and only the commit renames it over the file, with the old
// file's mode, owner and group. Dropped without a commit (a fault that
// unwinds past it), the temporary file is removed and the old file stays.
struct FileReplacement {
  DosFile file;        // write the new contents here
  std::string target;  // the file that is replaced
  std::string temp;

  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
};
[[nodiscard]] int BeginReplacement(FileReplacement& replacement, const std::string& dosName);
[[nodiscard]] int CommitReplacement(FileReplacement& replacement);

// Test hook for the kill tests: the process is killed (SIGKILL, as a host
// or the kernel would) just before the n-th file operation from now: an
// open, create, read, write, seek, size, truncate, sync, close, rename or
// delete. 0 switches it off. FileOperationCount counts the operations.
void KillAtFileOperation(long n);
long FileOperationCount();

}  // namespace platform
