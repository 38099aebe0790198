#include "tools/upgrade/upgrade03.h"

#include <cctype>
#include <string>

#include "platform/dos_file.h"
#include "platform/key_wait.h"
#include "platform/termination.h"
#include "tools/upgrade/print_tinted.h"

namespace upgrade {

namespace {

constexpr int kOldCommentOffset = 174;
constexpr int kOldAddedByOffset = 562;

// Y or N from the keyboard; other keys are ignored, the second byte of an
// extended key included. With no keyboard left the answer is N.
char AskYesNo() {
  for (;;) {
    int key = platform::WaitLocalKey();
    if (key < 0) return 'N';
    if (key == 0) {
      platform::WaitLocalKey();
      continue;
    }
    char c = static_cast<char>(std::toupper(key));
    if (c == 'Y' || c == 'N') return c;
  }
}

void Convert(platform::DosFile& old, platform::DosFile& idx, platform::DosFile& dat) {
  std::array<std::uint8_t, kOldRecordBytes> bytes{};
  for (int n = 1;; ++n) {
    std::size_t got = 0;
    platform::CheckIo(platform::FileRead(old, bytes.data(), bytes.size(), got), old.path);
    if (got < bytes.size()) return;  // the end (a truncated last record is left behind)
    ConvertedEntry entry = ConvertOldRecord(bytes.data(), n);
    store::RecordBytes record = store::EncodeRecord(entry.record);
    platform::CheckIo(platform::FileWrite(idx, record.data(), record.size()), idx.path);
    platform::CheckIo(platform::FileWrite(dat, entry.comment.data(), entry.comment.size()), dat.path);
  }
}

void ClosingText() {
  PrintTinted("\r\n");
  PrintTinted("The upgrade of Veldrix is complete.  Please run CONFIG.EXE and the\r\n");
  PrintTinted("configuration file will be upgraded.\r\n\r\n");
  PrintTinted("You would do well to read the docs.  Programs perform much better when the\r\n");
  PrintTinted("SysOp reads the docs to find out what those programs are capable of, and then\r\n");
  PrintTinted("configures them properly to work with his/her system.\r\n");
  PrintTinted("\r\n");
  PrintTinted("If everything seems to be working properly, you may delete this upgrade\r\n");
  PrintTinted("program and the DAT.OLD file that was created.\r\n");
}

}  // namespace

ConvertedEntry ConvertOldRecord(const std::uint8_t* old, int number) {
  // The first 174 bytes of the old record are laid out as the new one's.
  store::BbsRecord src = store::DecodeRecord(old);
  ConvertedEntry out{};
  store::BbsRecord& r = out.record;
  r.Name = src.Name.str();
  r.SysOp = src.SysOp.str();
  r.Phone = src.Phone.str();
  r.Location = src.Location.str();
  r.Verified = src.Verified;
  r.Created = src.Verified;  // 0.02 kept no creation day
  r.Software = src.Software.str();
  r.MinBaud = src.MinBaud;
  r.MaxBaud = src.MaxBaud;
  r.Hours = src.Hours.str();
  r.Pay = src.Pay;
  r.Networks = src.Networks.str();
  store::ShortString<25> addedBy;
  addedBy.Decode(old + kOldAddedByOffset);
  r.AddedBy = addedBy.str();
  r.CommentNo = static_cast<std::uint16_t>(number);
  for (int i = 0; i < store::kCommentBytes; ++i) out.comment[i] = old[kOldCommentOffset + i];
  return out;
}

int RunUpgrade03() {
  PrintTinted("Veldrix Upgrade Program v0.02\xE1 => v0.03\xE1\r\n\r\n");
  platform::DosFile probe;
  // Whatever goes by the name stops the upgrade, also a DAT.OLD that cannot
  // be read: the rename below would otherwise be the only guard left.
  if (platform::NameExists("DAT.OLD")) {
    PrintTinted("This Program Has Already Been Run Before.  Rename DAT.OLD To VELDRIX.DAT,\r\n");
    PrintTinted("Then Run This Program Again.\r\n");
    return 1;
  }
  // A 0.02 list has no VELDRIX.IDX. With one there, VELDRIX.DAT holds the
  // comment blocks of a newer list: read as 0.02 records it would become
  // garbage and the list itself would be overwritten.
  if (platform::FileExists("VELDRIX.IDX")) {
    PrintTinted("VELDRIX.IDX Already Exists!  This List Is v0.03 Or Later, No Changes Made.\r\n");
    return 1;
  }
  PrintTinted("Are You Sure That You Wish To Continue (Y/N)? ");
  char answer = AskYesNo();
  PrintTinted(std::string(1, answer) + "\r\n|");
  if (answer == 'N') {
    PrintTinted("Data File NOT Modified.\r\n");
    return 1;
  }

  PrintTinted("Opening VELDRIX.DAT...\r\n");
  if (platform::FileOpen(probe, "VELDRIX.DAT", platform::OpenMode::Read) != 0) {
    PrintTinted("VELDRIX.DAT Doesn't Exist!  Terminating Program, No Changes Made.\r\n");
    return 1;
  }
  platform::FileRelease(probe);
  PrintTinted("Renaming To DAT.OLD...\r\n");
  platform::CheckIo(platform::FileRename("VELDRIX.DAT", "DAT.OLD"), "DAT.OLD");
  platform::DosFile old, idx, dat;
  platform::CheckIo(platform::FileOpen(old, "DAT.OLD", platform::OpenMode::Read), "DAT.OLD");
  PrintTinted("Creating VELDRIX.IDX...\r\n");
  if (platform::FileCreate(idx, "VELDRIX.IDX") != 0) {
    platform::FileRelease(old);
    PrintTinted("Unable To Create VELDRIX.IDX!|");
    return 1;
  }
  PrintTinted("Creating VELDRIX.DAT...\r\n");
  platform::CheckIo(platform::FileCreate(dat, "VELDRIX.DAT"), "VELDRIX.DAT");
  PrintTinted("Converting Data...\r\n");
  Convert(old, idx, dat);
  PrintTinted("Upgrade Complete.\r\n");
  platform::CheckIo(platform::FileClose(idx), "VELDRIX.IDX");
  platform::CheckIo(platform::FileClose(dat), "VELDRIX.DAT");
  platform::FileRelease(old);
  ClosingText();
  return 0;
}

}  // namespace upgrade
