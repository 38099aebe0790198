#include "door/export/download_command.h"

#include "door/browser/edit_field.h"
#include "door/browser/file_helpers.h"
#include "door/browser/list_screen.h"
#include "door/browser/menu_bar.h"
#include "door/browser/text_helpers.h"
#include "door/browser/yes_no.h"
#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/visit_file.h"
#include "door/export/archivers.h"
#include "door/export/dial_lists.h"
#include "door/export/export_state.h"
#include "door/export/external_programs.h"
#include "door/export/formats_menu.h"
#include "door/export/plain_list.h"
#include "door/export/protocol_menu.h"
#include "door/store/list_sort.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "door/term/ticker.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace exporting {

namespace {

bool (*const kWriters[kFormatCount])() = {WritePlainList, WriteTerminateList, WriteTelixList,
                                          WriteTelemateList, WriteLyncList};

bool Local() { return session::TheSession().LocalSession; }

// The row is cleared in black: a terminal fills what it clears with the
// current background, which the last highlight may still hold.
void Row22(const std::string& text) {
  term::SetBack(0);
  term::GotoXY(2, 22);
  term::ClearEol();
  term::SendTinted(text);
}

// The Paused prompt, then the list rows again (the whole list screen when
// the caller asked for a redraw) and the menu bar.
void PauseAndRedraw() {
  if (term::PausePrompt() == term::kKeyRedraw) {
    browser::DrawListScreen();
  } else {
    browser::DrawRows();
  }
  browser::DrawMenuBar();
}

std::string HomeFile(const std::string& name) { return platform::HomeDir() + name; }

void ShowProgressBox() {
  const session::DoorConfig& c = session::TheConfig();
  term::GotoXY(31, 15);
  term::SetColour(c.ColourBarText, 0);
  term::SendText("\xFA\xFA");
  term::SendTinted("Archiving List");
  term::SetFore(c.ColourBarText);
  term::SendText("\xFA\xFA");
  for (int row : {16, 17}) {
    term::GotoXY(30, row);
    term::SendText(std::string(21, ' '));
  }
}

void WriteFormats() {
  std::uint8_t& formats = ListFormats();
  for (int bit = 0; bit < kFormatCount; ++bit) {
    term::GotoXY(51, 10 + bit);
    if (TestBit(formats, bit)) {
      term::SendTinted("\xFA\xFA\xFA\xFA\xFA");
      term::CursorLeft(5);
      if (!kWriters[bit]()) ClearBit(formats, bit);
    } else {
      term::SetFore(session::TheConfig().ColourDim);
      term::SendText("Skip");
    }
  }
}

void DeleteFormatFiles() {
  for (int bit = 0; bit < kFormatCount; ++bit) {
    if (TestBit(ListFormats(), bit)) session::DeleteFile(HomeFile(FormatFile(bit)));
  }
}

// The host's own advertisement goes into every archive, but the archivers
// move what they pack: a copy keeps it in the home directory.
struct HostAdKeeper {
  HostAdKeeper() : kept(Restored() || platform::FileExists(ad)) {
    if (kept) browser::CopyFile(ad, copy);
  }
  // A door killed while its archiver ran left the copy and no BBS.AD:
  // the copy is the host's advertisement.
  bool Restored() const {
    return !platform::FileExists(ad) && platform::FileExists(copy) && platform::FileRename(copy, ad) == 0;
  }
  ~HostAdKeeper() {
    if (!kept) return;
    if (platform::FileExists(ad)) {
      session::DeleteFile(copy);
    } else {
      // A rename that fails leaves the copy, which the next download restores.
      static_cast<void>(platform::FileRename(copy, ad));
    }
  }
  const std::string ad = HomeFile("BBS.AD");
  const std::string copy = HomeFile("BBS.AD.KEEP");
  bool kept;
};

// One full path a line, as the Linux archivers read their lists.
void WriteFileList() {
  std::string list;
  for (int bit = 0; bit < kFormatCount; ++bit) {
    if (TestBit(ListFormats(), bit)) list += HomeFile(FormatFile(bit)) + "\n";
  }
  if (platform::FileExists(HomeFile("BBS.AD"))) list += HomeFile("BBS.AD") + "\n";
  platform::DosFile file;
  int rc = platform::FileCreate(file, FileListPath());
  if (rc == 0) rc = platform::FileWrite(file, list.data(), list.size());
  const int closed = platform::FileClose(file);
  if (rc == 0) rc = closed;
  platform::CheckIo(rc, "DownloadList " + FileListPath());
}

std::string ArchiverStartErrorText(int e) {
  switch (e) {
    case 2: return "ERROR: Archiver File Not Found.   ";
    case 3: return "ERROR: Archiver Path Not Found.   ";
    case 8: return "ERROR: Not Enough Memory Available To Run Archiver.   ";
    default: return "ERROR: Error Executing Archiver.   ";
  }
}

// Packs the format files; false (after telling the caller and cleaning up)
// when the archiver could not run or failed.
bool PackFormats(int archiver) {
  term::GotoXY(51, 15);
  term::SetFore(session::TheConfig().ColourUpper + 16);
  term::SendText("WAIT");
  const std::string command = ArchiverCommand(archiver);
  ProgramRun run;
  {
    HostAdKeeper keeper;
    // An archive a session left behind (the caller hung up at the size
    // question) must not lend its old contents to this one.
    session::DeleteFile(ArchivePath(archiver));
    WriteFileList();
    session::WriteLog("Downloading BBS list.");
    if (command.empty()) {
      session::WriteLog("No archiver is configured (Archiver " + std::to_string(archiver) + ").");
      run.StartError = run.ExitStatus = -1;
    } else {
      session::WriteLog(command);
      run = RunProgram(command);
    }
    session::DeleteFile(FileListPath());
  }
  term::CursorLeft(4);
  if (run.StartError == 0 && run.ExitStatus == 0) return true;
  term::SetFore(28);
  term::SendText("Fail");
  if (run.StartError != 0) {
    if (run.StartError > 0) {
      session::WriteLog("Error executing archiver (Error Code: " + std::to_string(run.StartError) + ").");
    }
    Row22(ArchiverStartErrorText(run.StartError));
  } else {
    Row22("Error While Archiving List (ExitCode " + std::to_string(run.ExitStatus) + ").   ");
    session::WriteLog("Error executing archiver (Exit Code: " + std::to_string(run.ExitStatus) + ").");
  }
  DeleteFormatFiles();
  if (!ArchivePath(archiver).empty()) session::DeleteFile(ArchivePath(archiver));
  PauseAndRedraw();
  return false;
}

// "File Is ... Bytes.  Would You Like To Receive It?"; true for Yes.
bool AskToReceive(const std::string& size) {
  const int n = static_cast<int>(size.size());
  for (;;) {
    term::SendTinted("File Is " + size + " Bytes.  Would You Like To Receive It?");
    const browser::FieldEnd answer = browser::AskYesNo(true, n + 53, n + 62, 22);
    if (answer == browser::FieldEnd::kYes) return true;
    if (answer == browser::FieldEnd::kNo) return false;
    browser::DrawListScreen();
    browser::DrawRows();
    term::GotoXY(2, 22);
  }
}

void LocalDownload(const std::string& archive, const std::string& extension) {
  Row22("Local Download: Move File To What Directory?  ");
  std::string dir;
  const browser::FieldResult end =
      browser::EditField(dir, browser::FieldSpec{.maxLen = 32, .col = 48, .row = 22, .path = true});
  if (end.end == browser::FieldEnd::kEscape || dir.empty()) {
    session::DeleteFile(archive);
    session::WriteLog("User aborted download.");
    browser::DrawRows();
    browser::DrawMenuBar();
    return;
  }
  // As typed, a relative one from the door's home; the log names the
  // directory really used.
  dir = platform::PathFromHome(dir);
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  if (!browser::DirExists(dir)) {
    Row22("Invalid Directory.   ");
    session::DeleteFile(archive);
    session::WriteLog("User aborted download.");
    PauseAndRedraw();
    return;
  }
  const std::string target = dir + session::TheConfig().ListFileName.str() + "." + extension;
  // The home itself as the directory: the archive is already where it
  // goes, and a copy onto itself would empty it before the delete.
  if (!platform::SameFile(archive, target)) {
    browser::CopyFile(archive, target);
    session::DeleteFile(archive);
  }
  // Not upper-cased: that would name another directory on Linux.
  session::WriteLog("User downloaded file locally to directory " + dir + ".");
  Row22("Transfer Complete.   ");
  PauseAndRedraw();
}

void RemoteDownload(const std::string& archive, const session::ProtocolRecord& protocol) {
  Row22("One Moment, Loading External Protocol...");
  const ProgramRun run = RunProtocol(protocol.DownloadTemplate.str(), "*F", archive);
  session::DeleteFile(archive);
  if (run.StartError != 0) {
    session::WriteLog("Error executing external protocol (Error Code: " + std::to_string(run.StartError) + ").");
    Row22(ProtocolStartErrorText(run.StartError));
    PauseAndRedraw();
    return;
  }
  term::SetTickerMode(term::kTickerFullScreen);
  WaitForTerminal();
  term::ClearScreen();
  term::ShowHeader(store::TheList().SearchMode);
  browser::DrawListScreen();
  term::ShowRule();
  term::SetTickerMode(term::kTickerOther);
  term::Ticker();
  term::GotoXY(2, 22);
  if (run.ExitStatus == 0) {
    session::WriteLog("[" + protocol.Title.str() + "]  User downloaded " + archive);
    term::SendTinted("Transfer Complete.   ");
  } else {
    session::WriteLog("Error executing external protocol (Exit Code: " + std::to_string(run.ExitStatus) + ").");
    term::SendTinted("Error In Transfer (ExitCode " + std::to_string(run.ExitStatus) + ").   ");
  }
  if (term::PausePrompt() == term::kKeyRedraw) browser::DrawListScreen();
  browser::DrawMenuBar();
}

// A remote caller with no protocol to receive with is turned away; true
// when that happened.
bool TurnedAway() {
  if (session::TheProtocols().Count != 0 || Local()) return false;
  term::GotoXY(2, 22);
  term::SetBack(0);
  term::ClearEol();
  term::SendTinted("Sorry, Your SysOp Has Disabled This Feature.   ");
  if (term::PausePrompt() == term::kKeyRedraw) browser::DrawListScreen();
  browser::DrawMenuBar();
  return true;
}

// The protocol (asked once a session) and the formats; false when the
// caller left either menu.
bool ChooseProtocolAndFormats() {
  ChooseProtocol(false);
  if (TheExport().ChosenProtocol == 0 && session::TheProtocols().Count != 0) return false;
  return ChooseFormats();
}

// Sorts the list when it must be and writes the chosen formats in the
// progress box; false (after telling the caller) when none could be
// written.
bool WriteChosenFormats() {
  TheExport().ShortPhone = ShortPhoneFor(session::TheConfig().PhoneMask.str());
  ShowProgressBox();
  if (store::TheList().NeedsSort) {
    term::GotoXY(34, 17);
    term::SendTinted("Sorting List..");
    store::SortList();
    term::CursorLeft(14);
    term::SendText(std::string(14, ' '));
  }
  WriteFormats();
  if (ListFormats() != 0) return true;
  term::GotoXY(27, 17);
  term::SendTinted("Nothing To Send!  ");
  if (term::PausePrompt() == term::kKeyRedraw) {
    browser::DrawListScreen();
    browser::DrawMenuBar();
  } else {
    browser::DrawRows();
  }
  return false;
}

// The archive's size with thousands separators; false (after telling the
// caller and removing what the archiver should have packed) when the
// archiver left no archive.
bool ArchiveSize(const std::string& archive, std::string& size) {
  size = browser::ThousandsText(static_cast<std::int32_t>(browser::FileSizeOf(archive)));
  if (size != "0") return true;
  // The archiver packed nothing, so the list files are still here.
  DeleteFormatFiles();
  session::DeleteFile(archive);
  session::WriteLog("Not enough memory to run external archiver.");
  term::SendTinted("Not Enough Memory To Run External Archiver.   ");
  term::PausePrompt();
  browser::DrawRows();
  browser::DrawMenuBar();
  return false;
}

}  // namespace

bool ShortPhoneFor(const std::string& phoneMask) {
  return phoneMask.size() >= 8 && phoneMask.substr(phoneMask.size() - 8) == "###-####";
}

void DownloadList() {
  if (TurnedAway()) return;
  if (!ChooseProtocolAndFormats()) {
    browser::DrawRows();
    return;
  }
  // The protocol of this download, kept by value: the table is released
  // while the protocol runs.
  const int index = ChosenProtocolIndex();
  const session::ProtocolRecord protocol = index != 0 ? *session::Protocol(index) : session::ProtocolRecord{};
  if (!WriteChosenFormats()) return;
  const int archiver = session::TheConfig().Archiver;
  if (!PackFormats(archiver)) return;
  term::SendTinted("Done!");
  term::GotoXY(2, 22);
  term::ClearEol();
  const std::string archive = ArchivePath(archiver);
  std::string size;
  if (!ArchiveSize(archive, size)) return;
  if (!AskToReceive(size)) {
    session::DeleteFile(archive);
    session::WriteLog("User aborted downloaded.");
    browser::DrawRows();
    browser::DrawMenuBar();
    return;
  }
  if (Local()) {
    LocalDownload(archive, ArchiveExtension(archiver));
  } else {
    RemoteDownload(archive, protocol);
  }
}

}  // namespace exporting
