#include "platform/dos_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/run_error.h"
#include "platform/termination.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::DosFile;
using platform::OpenMode;
using testsupport::ScratchDir;

TEST(ResolvePath, MatchesEachComponentExactlyThenIgnoringCase) {
  ScratchDir dir;
  dir.MakeDir("Data");
  dir.Write("Data/Veldrix.Cfg", "x");
  dir.Write("VELDRIX.IDX", "y");
  struct Case {
    std::string typed, expected;
  } cases[] = {
      {"VELDRIX.IDX", "VELDRIX.IDX"},            // exact
      {"veldrix.idx", "VELDRIX.IDX"},            // other case
      {"DATA\\VELDRIX.CFG", "Data/Veldrix.Cfg"},  // backslash and case in every part
      {"data/veldrix.cfg", "Data/Veldrix.Cfg"},
      {"DATA/NEWFILE.DAT", "Data/NEWFILE.DAT"},  // a new file keeps the given name
      {"NOPE\\FILE.TXT", "NOPE/FILE.TXT"},       // nothing below a missing part is searched
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ResolvePath(dir.path() + c.typed), dir.path() + c.expected) << c.typed;
  EXPECT_EQ(platform::ResolvePath("\\NO-SUCH-ROOT-DIR\\X"), "/NO-SUCH-ROOT-DIR/X");
}

// A Linux name may hold a backslash; where such a name exists it is one
// component, elsewhere a backslash still separates.
TEST(ResolvePath, ANameWithABackslashThatExistsIsOneComponent) {
  ScratchDir dir;
  dir.MakeDir("ho\\me");
  dir.MakeDir("ho");
  dir.MakeDir("ho/me");
  dir.Write("ho\\me/Veldrix.Idx", "x");
  struct Case {
    std::string typed, expected;
  } cases[] = {
      {"ho\\me/VELDRIX.IDX", "ho\\me/Veldrix.Idx"},
      {"HO\\ME/NEW.DAT", "ho\\me/NEW.DAT"},
      {"ho\\me\\VELDRIX.IDX", "ho/me/VELDRIX.IDX"},  // no name "ho\me\VELDRIX.IDX": all separate
      {"ho/me\\NEW.DAT", "ho/me/NEW.DAT"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ResolvePath(dir.path() + c.typed), dir.path() + c.expected) << c.typed;
}

TEST(ResolvePath, PrefersTheExactNameWhenTwoDifferOnlyInCase) {
  ScratchDir dir;
  dir.Write("log.txt", "lower");
  dir.Write("LOG.TXT", "upper");
  EXPECT_EQ(platform::ResolvePath(dir / "LOG.TXT"), dir / "LOG.TXT");
  EXPECT_EQ(platform::ResolvePath(dir / "log.txt"), dir / "log.txt");
}

bool DescriptorOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(DosFile, AFaultThrownWhileAFileIsOpenClosesIt) {
  ScratchDir dir;
  dir.Write("VELDRIX.USR", "x");
  int fd = -1;
  try {
    DosFile file;
    ASSERT_EQ(platform::FileOpen(file, dir / "VELDRIX.USR", OpenMode::Read), 0);
    fd = file.fd;
    platform::CheckIo(platform::kDiskReadError, "LoadVisit");
  } catch (const platform::Termination&) {
  }
  platform::ClearFault();
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(DescriptorOpen(fd));
}

TEST(DosFile, AMoveHandsTheDescriptorOnAndClosesWhatItReplaces) {
  ScratchDir dir;
  dir.Write("A", "a");
  dir.Write("B", "b");
  DosFile a, b;
  ASSERT_EQ(platform::FileOpen(a, dir / "A", OpenMode::Read), 0);
  ASSERT_EQ(platform::FileOpen(b, dir / "B", OpenMode::Read), 0);
  int fdA = a.fd, fdB = b.fd;
  DosFile moved(std::move(a));
  EXPECT_FALSE(a.IsOpen());
  EXPECT_EQ(moved.fd, fdA);
  EXPECT_EQ(moved.path, dir / "A");
  moved = std::move(b);  // A's descriptor is closed, B's taken over
  EXPECT_FALSE(DescriptorOpen(fdA));
  EXPECT_EQ(moved.fd, fdB);
  EXPECT_FALSE(b.IsOpen());
  char c = 0;
  std::size_t got = 0;
  EXPECT_EQ(platform::FileRead(moved, &c, 1, got), 0);
  EXPECT_EQ(c, 'b');
  EXPECT_EQ(platform::FileClose(moved), 0);
  EXPECT_FALSE(DescriptorOpen(fdB));
  EXPECT_EQ(platform::FileClose(moved), platform::kFileNotOpen);  // closed once only
}

TEST(FileExists, IsFalseForADirectoryAndTrueForAFileInAnyCase) {
  ScratchDir dir;
  dir.MakeDir("DATA");
  dir.Write("INUSE.FLG", "");
  EXPECT_FALSE(platform::FileExists(dir / "DATA"));
  EXPECT_TRUE(platform::DirExists(dir / "data"));
  EXPECT_TRUE(platform::FileExists(dir / "inuse.flg"));
  EXPECT_FALSE(platform::DirExists(dir / "INUSE.FLG"));
  EXPECT_FALSE(platform::FileExists(dir / "MISSING"));
}

TEST(DosFile, ReadsWritesSeeksTruncatesRenamesAndDeletes) {
  ScratchDir dir;
  DosFile file;
  ASSERT_EQ(platform::FileCreate(file, dir / "A.DAT"), 0);
  ASSERT_EQ(platform::FileWrite(file, "0123456789", 10), 0);
  ASSERT_EQ(platform::FileSeek(file, 4), 0);
  ASSERT_EQ(platform::FileTruncate(file), 0);
  std::int64_t size = -1;
  ASSERT_EQ(platform::FileSize(file, size), 0);
  EXPECT_EQ(size, 4);
  ASSERT_EQ(platform::FileClose(file), 0);

  ASSERT_EQ(platform::FileOpen(file, dir / "a.dat", OpenMode::ReadWrite), 0);
  ASSERT_EQ(platform::FileSeek(file, 2), 0);
  ASSERT_EQ(platform::FileWrite(file, "xy", 2), 0);
  ASSERT_EQ(platform::FileSeek(file, 0), 0);
  char buffer[16] = {};
  std::size_t got = 0;
  ASSERT_EQ(platform::FileRead(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "01xy");
  ASSERT_EQ(platform::FileClose(file), 0);

  EXPECT_EQ(platform::FileRename(dir / "A.DAT", dir / "B.DAT"), 0);
  EXPECT_FALSE(dir.Exists("A.DAT"));
  EXPECT_EQ(platform::FileDelete(dir / "b.dat"), 0);
  EXPECT_FALSE(dir.Exists("B.DAT"));
}

TEST(DosFile, ReportsRunTimeFaultCodes) {
  ScratchDir dir;
  dir.MakeDir("SUB");
  DosFile file;
  EXPECT_EQ(platform::FileOpen(file, dir / "MISSING.DAT", OpenMode::Read), platform::kFileNotFound);
  EXPECT_EQ(platform::FileOpen(file, dir / "NODIR/X.DAT", OpenMode::Read),
            platform::kPathNotFound);
  EXPECT_EQ(platform::FileCreate(file, dir / "NODIR/X.DAT"), platform::kPathNotFound);
  EXPECT_EQ(platform::FileOpen(file, dir / "SUB", OpenMode::Read), platform::kAccessDenied);
  EXPECT_EQ(platform::FileDelete(dir / "MISSING.DAT"), platform::kFileNotFound);
  std::size_t got = 0;
  char c;
  EXPECT_EQ(platform::FileRead(file, &c, 1, got), platform::kFileNotOpen);
}

TEST(ReadTextLines, AcceptsCrLfLfAndStopsAtCtrlZ) {
  ScratchDir dir;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\r\n\r\nthree\n", {"one", "", "three"}},
      {"a\r\nb\x1arest\r\n", {"a", "b"}},
      {"", {}},
      {"one\rtwo\r\n\nfour", {"one", "two", "", "four"}},
      {std::string(300, 'x') + "\r\nnext\r\n", {std::string(255, 'x'), "next"}},
  };
  for (const Case& c : cases) {
    dir.Write("T.TXT", c.bytes);
    std::vector<std::string> lines;
    ASSERT_EQ(platform::ReadTextLines(dir / "t.txt", lines), 0);
    EXPECT_EQ(lines, c.lines);
  }
}

// A huge file is read no further than the lines it is asked for, each line
// to its end whatever its length, and no line grows past 255 characters;
// a device that never ends is read only as far as a caller asks.
TEST(ReadTextLines, ReadsBoundedLinesOfAnyFile) {
  ScratchDir dir;
  std::string many;
  for (int i = 0; i < 50; ++i) many += "line" + std::to_string(i) + "\r\n";
  dir.Write("MANY.TXT", many);
  std::vector<std::string> lines;
  ASSERT_EQ(platform::ReadTextLines(dir / "MANY.TXT", lines, 3), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"line0", "line1", "line2"}));
  for (std::size_t length : {255u, 256u, 4096u, 65000u, 3000000u}) {
    SCOPED_TRACE(length);
    dir.Write("LONG.TXT", "first\r\n" + std::string(length, 'x') + "\r\nthird\r\nfourth\r\n");
    ASSERT_EQ(platform::ReadTextLines(dir / "LONG.TXT", lines, 3), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", std::string(255, 'x'), "third"}));
  }
  // 64 MB of NULs without a line end (a sparse file): one line of 255.
  dir.Write("NULS.TXT", "");
  ASSERT_EQ(::truncate((dir / "NULS.TXT").c_str(), 64LL << 20), 0);
  ASSERT_EQ(platform::ReadTextLines(dir / "NULS.TXT", lines, 200), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(255, '\0'));
  ASSERT_EQ(::symlink("/dev/zero", (dir / "ZERO.TXT").c_str()), 0);
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile(dir / "ZERO.TXT", bytes, 100000), 0);
  EXPECT_EQ(bytes.size(), 100000u);
}

// Files that are no regular file. A named pipe no one writes held open()
// for ever; a pipe or socket is refused by every open, as a directory is,
// and a text file must be a regular file. A device (a link to /dev/zero)
// still opens for the record files, whose reads are bounded.
TEST(DosFile, FilesThatAreNoRegularFileAreRefusedWithoutWaiting) {
  struct Case {
    const char* name;
    bool opens;  // by FileOpen, FileOpenOrCreate and FileCreate
  } cases[] = {{"a named pipe", false}, {"a socket", false}, {"a directory", false}, {"a device", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string path = dir / "ODD.TXT";
    const std::string kind = c.name;
    int socketFd = -1;
    if (kind == "a named pipe") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "a directory") {
      dir.MakeDir("ODD.TXT");
    } else if (kind == "a device") {
      ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
    }
    if (kind == "a socket") {
      socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
      ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    std::vector<std::string> lines;
    EXPECT_EQ(platform::ReadTextLines(path, lines), platform::kAccessDenied);
    DosFile file;
    EXPECT_EQ(platform::FileOpenText(file, path), platform::kAccessDenied);
    EXPECT_FALSE(file.IsOpen());
    for (OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite, OpenMode::Append}) {
      int rc = platform::FileOpen(file, path, mode);
      EXPECT_EQ(rc == 0, c.opens) << static_cast<int>(mode) << ": " << rc;
    }
    EXPECT_EQ(platform::FileOpenOrCreate(file, path) == 0, c.opens);
    if (kind != "a directory") {
      EXPECT_EQ(platform::FileCreate(file, path) == 0, c.opens);
    }
    if (socketFd >= 0) ::close(socketFd);
  }
}

TEST(ReplaceFile, SwapsTheWholeFileAndLeavesNoTemporaryBehind) {
  ScratchDir dir;
  dir.Write("VELDRIX.IDX", "old contents");
  ASSERT_EQ(platform::ReplaceFile(dir / "veldrix.idx", "new"), 0);
  EXPECT_EQ(dir.Read("VELDRIX.IDX"), "new");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// A DOS rename fails when the new name is taken; upgrade03 relies on it
// never to replace an earlier run's DAT.OLD.
TEST(FileRename, NeverReplacesWhatHasTheNewName) {
  enum class Target { None, File, DanglingLink, Directory };
  for (Target target : {Target::None, Target::File, Target::DanglingLink, Target::Directory}) {
    SCOPED_TRACE(static_cast<int>(target));
    ScratchDir dir;
    dir.Write("VELDRIX.DAT", "current");
    if (target == Target::File) dir.Write("DAT.OLD", "old");
    if (target == Target::Directory) dir.MakeDir("DAT.OLD");
    if (target == Target::DanglingLink) {
      ASSERT_EQ(::symlink("/nonexistent/DAT.OLD", (dir / "DAT.OLD").c_str()), 0);
    }
    int rc = platform::FileRename(dir / "veldrix.dat", dir / "DAT.OLD");
    EXPECT_EQ(rc, target == Target::None ? 0 : platform::kAccessDenied);
    EXPECT_EQ(dir.Read("VELDRIX.DAT"), target == Target::None ? "" : "current");
    EXPECT_EQ(dir.Read("DAT.OLD"), target == Target::None ? "current" : target == Target::File ? "old" : "");
    EXPECT_EQ(std::filesystem::is_symlink(dir / "DAT.OLD"), target == Target::DanglingLink);
    EXPECT_EQ(platform::NameExists(dir / "dat.old"), true);
  }
}

// A list shared between homes is often a link to a file of another user
// and group: the rewrite replaces the file the link names, in its own
// directory, and keeps the link, the mode and the owner.
// A kill during a rewrite leaves "<name>.tmp-<pid>"; the next rewrite of
// that file removes it, but not a rewrite still running in a live process
// nor the temporary files of other names.
TEST(ReplaceFile, RemovesTheTemporaryFilesOfKilledRewrites) {
  ScratchDir dir;
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  std::string dead = "VELDRIX.IDX.tmp-" + std::to_string(gone);
  std::string live = "VELDRIX.IDX.tmp-" + std::to_string(::getppid());
  std::string other = "VELDRIX.USR.tmp-" + std::to_string(gone);
  for (const std::string& name : {dead, live, other, std::string("VELDRIX.IDX.tmp-x1")}) dir.Write(name, "old");
  ASSERT_EQ(platform::ReplaceFile(dir / "VELDRIX.IDX", "new"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / dead));
  EXPECT_TRUE(std::filesystem::exists(dir / live));
  EXPECT_TRUE(std::filesystem::exists(dir / other));
  EXPECT_TRUE(std::filesystem::exists(dir / "VELDRIX.IDX.tmp-x1"));
  dir.Write(dead, "old");
  platform::RemoveStaleTemporaries(dir / "veldrix.idx");
  EXPECT_FALSE(std::filesystem::exists(dir / dead));
}

TEST(ReplaceFile, KeepsALinkAndTheFilesModeAndOwner) {
  struct Case {
    const char* name;
    const char* link;   // VELDRIX.IDX points here ("" = a plain file)
    const char* chain;  // a second link the first one names ("" = none)
  } cases[] = {
      {"plain file", "", ""},
      {"relative link", "shared/LIST.IDX", ""},
      {"link to a link", "LINK2", "shared/LIST.IDX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.MakeDir("shared");
    std::string real = *c.link ? "shared/LIST.IDX" : "VELDRIX.IDX";
    dir.Write(real, "old order");
    ASSERT_EQ(::chmod((dir / real).c_str(), 0660), 0);
    // Giving a file away takes root; elsewhere the owner is the test's own.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 65534 : ::getuid();
    const gid_t group = root ? 65534 : ::getgid();
    if (root) {
      ASSERT_EQ(::chown((dir / real).c_str(), owner, group), 0);
    }
    if (*c.chain) {
      ASSERT_EQ(::symlink(c.chain, (dir / "LINK2").c_str()), 0);
    }
    if (*c.link) {
      ASSERT_EQ(::symlink(c.link, (dir / "VELDRIX.IDX").c_str()), 0);
    }

    ASSERT_EQ(platform::ReplaceFile(dir / "veldrix.idx", "new order"), 0);

    EXPECT_EQ(std::filesystem::is_symlink(dir / "VELDRIX.IDX"), *c.link != 0);
    EXPECT_EQ(dir.Read(real), "new order");
    struct stat st;
    ASSERT_EQ(::stat((dir / real).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    int entries = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
      (void)e;
      ++entries;
    }
    EXPECT_EQ(entries, 2 + (*c.link ? 1 : 0) + (*c.chain ? 1 : 0));  // shared/ and the files
  }
}

}  // namespace

namespace {

TEST(DosFile, AppendingWritersNeverOverwriteEachOther) {
  testsupport::ScratchDir dir;
  dir.Write("VELDRIX.LOG", "header\r\n");
  platform::DosFile first, second;
  ASSERT_EQ(platform::FileOpen(first, dir / "veldrix.log", platform::OpenMode::Append), 0);
  ASSERT_EQ(platform::FileOpen(second, dir / "VELDRIX.LOG", platform::OpenMode::Append), 0);
  ASSERT_EQ(platform::FileWrite(first, "node 1\r\n", 8), 0);
  ASSERT_EQ(platform::FileWrite(second, "node 2\r\n", 8), 0);
  ASSERT_EQ(platform::FileWrite(first, "node 1 again\r\n", 14), 0);
  ASSERT_EQ(platform::FileClose(first), 0);
  ASSERT_EQ(platform::FileClose(second), 0);
  EXPECT_EQ(dir.Read("VELDRIX.LOG"), "header\r\nnode 1\r\nnode 2\r\nnode 1 again\r\n");
}

TEST(DosFile, OpenOrCreateKeepsWhatIsThere) {
  testsupport::ScratchDir dir;
  platform::DosFile file;
  ASSERT_EQ(platform::FileOpenOrCreate(file, dir / "VELDRIX.USR"), 0);
  ASSERT_EQ(platform::FileWrite(file, "record", 6), 0);
  ASSERT_EQ(platform::FileClose(file), 0);
  ASSERT_EQ(platform::FileOpenOrCreate(file, dir / "veldrix.usr"), 0);
  std::int64_t size = 0;
  ASSERT_EQ(platform::FileSize(file, size), 0);
  ASSERT_EQ(platform::FileClose(file), 0);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(platform::FileOpenOrCreate(file, dir / "NODIR/X"), platform::kPathNotFound);
}

}  // namespace

namespace {

TEST(DirExists, ADirectoryThatCannotBeEnteredDoesNotCount) {
  if (::geteuid() == 0) GTEST_SKIP() << "root enters every directory";
  testsupport::ScratchDir dir;
  dir.MakeDir("DATA");
  ASSERT_TRUE(platform::DirExists(dir / "DATA"));
  ::chmod((dir / "DATA").c_str(), 0600);
  EXPECT_FALSE(platform::DirExists(dir / "DATA"));
  ::chmod((dir / "DATA").c_str(), 0700);
}

}  // namespace
