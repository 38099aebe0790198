#include "door/export/ansi_ads.h"

#include <string>

#include "door/browser/edit_field.h"
#include "door/browser/file_helpers.h"
#include "door/browser/list_screen.h"
#include "door/browser/text_helpers.h"
#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/visit_file.h"
#include "door/export/export_state.h"
#include "door/export/external_programs.h"
#include "door/export/protocol_menu.h"
#include "door/export/transfer_log.h"
#include "door/records/hex_id.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "platform/console.h"
#include "platform/crc32.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/file_tree.h"
#include "platform/path_check.h"
#include "platform/termination.h"

namespace exporting {

namespace {

const std::string kLine(80, '\xC4');

bool Local() { return session::TheSession().LocalSession; }

std::string DataDir() { return platform::HomeDir() + "DATA/"; }

std::string UploadDirPath() {
  const int node = session::TheSession().NodeNumber == 0 ? 1 : session::TheSession().NodeNumber;
  return DataDir() + "UPLOAD" + std::to_string(node) + "/";
}

store::BbsRecord& EntryAt(int i) { return *store::TheList().Entries[i]; }

void Stores(int i, std::uint32_t crc) {
  EntryAt(i).AdId = crc;
  store::SaveEntry(i);
}

void LogAdFor(int i) {
  session::WriteLog("User uploaded ANSI ad for BBS \"" + EntryAt(i).Name.str() + "\".");
}

void Finish(const std::string& text) {
  term::SendTinted(text);
  term::PausePrompt();
}

void TransferScreen(const std::string& title) {
  term::SetTickerMode(term::kTickerFullScreen);
  browser::SetFrameDrawn(false);
  term::SetBack(0);
  term::ClearScreen();
  // Each rule fills its row: the next row starts with a cursor move, so
  // the screen looks the same whether the terminal wraps at once, at the
  // next character or (wider than 80 columns) not at all.
  term::SendShimmer(kLine);
  term::GotoRowStart(2);
  term::SendTinted(" File Transfer Protocol: ");
  term::SendTinted(title + "\r\n");
  term::SendTinted(" Start Sending Your ANSI Ad Now Or Press Ctrl-X Many Times To Abort...\r\n");
  term::SendShimmer(kLine);
  term::GotoRowStart(5);
}

void LocalUpload(int i) {
  term::SendTinted(" Local Upload: Copy File From What Directory?  ");
  std::string path;
  const browser::FieldResult end = browser::EditField(path, browser::FieldSpec{.maxLen = 32, .col = 48, .row = 5, .path = true});
  term::SendLine("\r\n");
  if (end.end == browser::FieldEnd::kEscape || path.empty()) return;
  path = platform::PathFromHome(path);  // as typed; a relative one from the home
  if (!platform::FileExists(path)) {
    Finish(" Invalid Path/File Name.\r\n\r\n ");
    return;
  }
  const std::uint32_t crc = platform::FileCrc32(path);
  const std::string target = store::AdFileName(platform::HomeDir(), crc);
  if (!platform::FileExists(target)) browser::CopyFile(path, target);
  Stores(i, crc);
  LogAdFor(i);
  // The path used, not upper-cased: that would name another file on Linux.
  session::WriteLog("User uploaded file locally to directory " + path + ".");
  Finish(" Transfer Complete.\r\n\r\n ");
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory a remote upload receives into, of this node alone: all it
// holds was brought by the upload, and none of it stays once the upload is
// over, whatever ended it (a forced exit unwinds through here; a door that
// was killed leaves it to the next start-up on the node).
class ReceiveDir {
 public:
  ReceiveDir() : made_(platform::MakeFreshDir(path_)) {}
  ~ReceiveDir() { platform::RemoveTree(path_); }
  ReceiveDir(const ReceiveDir&) = delete;
  ReceiveDir& operator=(const ReceiveDir&) = delete;
  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_ = UploadDirPath();
  bool made_;
};

// The log line's words are outside input: a control byte among them
// (an escape sequence, a line end) is written as \xHH.
std::string LogSafe(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string safe;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      safe += "\\x";
      safe += kHex[c >> 4];
      safe += kHex[c & 0x0F];
    } else {
      safe += static_cast<char>(c);
    }
  }
  return safe;
}

// Stores the received file f as the advertisement `target`. A plain file
// the upload brought is moved there; anything else (a link, a file with a
// second name, a file the upload did not bring) is copied, so the stored
// ad is a file of its own and f stays as it was.
void StoreReceived(const std::string& f, const std::string& target, const ReceiveDir& receiving) {
  if (platform::FileExists(target)) return;  // the same ad is stored already
  if (platform::SoleNameOfFile(f) && platform::RegularFileInside(f, receiving.Path())) {
    platform::CheckIo(platform::FileRename(f, target), "UploadAd rename");
  } else {
    browser::CopyFile(f, target);
  }
}

void RemoteUpload(int i, const session::ProtocolRecord& protocol) {
  LogAdFor(i);
  const std::string dszlog = platform::GetEnv("DSZLOG");
  session::DeleteFile(dszlog);  // a stale log must not pass for this transfer's
  const ReceiveDir receiving;
  if (!receiving.Made()) {
    session::WriteLog("Cannot make the upload directory " + receiving.Path() + ".");
    session::WriteLog("Error executing external protocol (Error Code: 3).");
    term::SendLine("");
    Finish(ProtocolStartErrorText(3));
    return;
  }
  const ProgramRun run = RunProtocol(protocol.UploadTemplate.str(), "*D", receiving.Path());
  if (run.StartError != 0) {
    session::WriteLog("Error executing external protocol (Error Code: " + std::to_string(run.StartError) + ").");
    term::SendLine("");
    Finish(ProtocolStartErrorText(run.StartError));
    return;
  }
  WaitForTerminal();
  if (run.ExitStatus != 0) {
    session::WriteLog("Error executing external protocol (Exit Code: " + std::to_string(run.ExitStatus) + ").");
    Finish(" Error In Transfer (ExitCode " + std::to_string(run.ExitStatus) + ").\r\n ");
    return;
  }
  term::SendTinted("\r\n\r\n Processing uploaded file...\r\n\r\n");
  const TransferLog log = ReadTransferLog();
  const std::string& f = log.FilePath;
  // The log is outside input: a file it names is read only when it is a
  // regular file of the DATA directory, where the protocol received.
  const bool ours = !f.empty() && platform::RegularFileInside(f, DataDir());
  if (!f.empty() && !ours) session::WriteLog("Transfer log names a file outside DATA, ignored: " + LogSafe(f));
  // What the upload brought goes with its directory; nothing else is removed.
  if (!log.Found || !ours || log.Status != static_cast<char>(protocol.UploadCode)) {
    Finish(" No files received.\r\n ");
    return;
  }
  const std::uint16_t maxAd = session::TheConfig().MaxAdSize;
  if (maxAd > 0 && log.Bytes > maxAd) {
    Finish("\r\n The ANSI Ad Can Be No Larger Than " + std::to_string(maxAd) +
           " Bytes.  Ad Not Processed.\r\n\r\n ");
    return;
  }
  term::SendTinted(" File Name : " + browser::UpperCase(FileNameOf(f)) + "\r\n");
  term::SendTinted(" File Size : " + std::to_string(log.Bytes) + " bytes\r\n");
  term::SendTinted(" CPS       : " + std::to_string(log.Cps) + "\r\n\r\n");
  const std::uint32_t crc = platform::FileCrc32(f);
  StoreReceived(f, store::AdFileName(platform::HomeDir(), crc), receiving);
  Stores(i, crc);
  session::WriteLog("[" + protocol.Title.str() + "]  User uploaded " + LogSafe(f));
  Finish(" Transfer Complete.\r\n\r\n ");
}

}  // namespace

int UploadAd(int i) {
  const bool available =
      Local() || (session::TheProtocols().Count > 0 && !platform::GetEnv("DSZLOG").empty());
  if (!available) {
    term::GotoXY(2, 22);
    term::SetBack(0);
    term::ClearEol();
    term::SendTinted("Sorry, Your SysOp Has Disabled This Feature.   ");
    term::PausePrompt();
    return 1;
  }
  ChooseProtocol(false);
  if (TheExport().ChosenProtocol == 0 && !Local()) return 0;
  const int index = ChosenProtocolIndex();
  // Kept by value: the protocol table is released while the protocol runs.
  const session::ProtocolRecord protocol = index != 0 ? *session::Protocol(index) : session::ProtocolRecord{};
  TransferScreen(Local() ? "Local Upload" : protocol.Title.str());
  if (Local()) {
    LocalUpload(i);
  } else {
    RemoteUpload(i, protocol);
  }
  return 0;
}

void ClearUploadLeftovers() { platform::RemoveTree(UploadDirPath()); }

bool ViewAd(int i) {
  term::SetTickerMode(term::kTickerFullScreen);
  browser::SetFrameDrawn(false);
  const std::string path = store::AdFileName(platform::HomeDir(), EntryAt(i).AdId);
  const bool shown = term::ShowFile(path, true);
  if (shown) {
    if (platform::ConsoleWhereX() != 1) term::SendLine("");
    term::PausePrompt();
    term::SetBack(0);
    term::ClearScreen();
  } else {
    term::SetTickerMode(term::kTickerOther);
    browser::SetFrameDrawn(true);
    term::GotoXY(3, 22);
    term::SendTinted("ERROR:  The ANSI Ad For This BBS Does Not Exist.     ");
    term::ClearEol();
    session::WriteLog("Unable to open " + path);
    Stores(i, 0);
    term::PausePrompt();
  }
  browser::SetFrameDrawn(true);
  return shown;
}

}  // namespace exporting
