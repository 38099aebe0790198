#include "door/export/external_programs.h"

#include <cctype>
#include <vector>

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/serial/port_layer.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "platform/console.h"
#include "platform/end_signals.h"
#include "platform/environment.h"
#include "platform/fossil_driver.h"
#include "platform/run_error.h"

namespace exporting {

namespace {

constexpr int kShellNotFound = 127, kShellCannotRun = 126;

// Where a template stands at each character: outside quotes, inside
// '...' or inside "..." (a backslash outside single quotes keeps the next
// character literal).
enum class Quoting { kNone, kSingle, kDouble };

// The value as it must stand where the template puts it: outside quotes as
// one shell word (quoted when needed); inside quotes the template wrote,
// escaped for those quotes only, so "*F" or '*F' is not quoted again.
std::string QuotedFor(Quoting at, const std::string& value) {
  if (at == Quoting::kNone) return ShellWord(value);
  std::string out;
  for (char c : value) {
    if (at == Quoting::kSingle && c == '\'') {
      out += "'\\''";
    } else if (at == Quoting::kDouble && (c == '"' || c == '\\' || c == '$' || c == '`')) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// Replaces every occurrence of the two-character macro (either case). The
// search goes on after the inserted value, so a value that itself holds
// the macro is not expanded again and again.
void ReplaceMacro(std::string& command, const std::string& macro, const std::string& value) {
  Quoting quoting = Quoting::kNone;
  for (std::size_t at = 0; at < command.size();) {
    const char c = command[at];
    if (at + 1 < command.size() && c == macro[0] &&
        std::toupper(static_cast<unsigned char>(command[at + 1])) ==
            std::toupper(static_cast<unsigned char>(macro[1]))) {
      const std::string inserted = QuotedFor(quoting, value);
      command.replace(at, 2, inserted);
      at += inserted.size();
      continue;
    }
    if (c == '\\' && quoting != Quoting::kSingle) {
      at += 2;
      continue;
    }
    if (c == '\'' && quoting != Quoting::kDouble) quoting = quoting == Quoting::kSingle ? Quoting::kNone : Quoting::kSingle;
    if (c == '"' && quoting != Quoting::kSingle) quoting = quoting == Quoting::kDouble ? Quoting::kNone : Quoting::kDouble;
    ++at;
  }
}

// The words of a command line as the shell splits them (quotes removed;
// enough to name the programs it starts).
std::vector<std::string> CommandWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Whether the shell found what the command starts: its first word, and for
// veldrix-dszlog (DIR PROGRAM ...) the program it runs in turn, which it
// reports as the shell would. Only then is an exit code of 127 the
// program's own (rz refusing a name) rather than the shell's "not found".
bool ProgramsFound(const std::string& command) {
  const std::vector<std::string> words = CommandWords(command);
  if (words.empty() || !platform::ProgramFound(words[0])) return false;
  const std::size_t slash = words[0].find_last_of('/');
  const std::string name = slash == std::string::npos ? words[0] : words[0].substr(slash + 1);
  return name != "veldrix-dszlog" || (words.size() >= 3 && platform::ProgramFound(words[2]));
}

// A pause of the terminal resynchronisation that ends the session as soon
// as the caller is gone: a host that ended the node sends SIGKILL a few
// seconds after its SIGTERM, and the forced exit must come first.
void PauseWatchingCarrier(int ms) {
  for (int waited = 0; waited < ms; waited += 100) {
    if (!serial::PortCarrier()) term::CarrierLostExit();
    term::Delay(ms - waited < 100 ? ms - waited : 100);
  }
  if (!serial::PortCarrier()) term::CarrierLostExit();
}

}  // namespace

ProgramRun RunProgram(const std::string& command, const platform::ChildLine& line) {
  std::string interpreter = platform::GetEnv("COMSPEC");
  if (interpreter.empty()) interpreter = "/bin/sh";
  const int hangups = platform::HangupSignals();
  platform::ChildRun child = platform::RunChild(interpreter, command, line, [hangups] {
    return platform::EndSignalled() || platform::HangupSignals() != hangups;
  });
  ProgramRun run{child.startError, child.exitStatus};
  if (run.StartError == 0 && run.ExitStatus == kShellNotFound && !ProgramsFound(command)) {
    run.StartError = run.ExitStatus = platform::kFileNotFound;
  } else if (run.StartError == 0 && run.ExitStatus == kShellCannotRun) {
    run.StartError = run.ExitStatus = platform::kAccessDenied;
  }
  term::MarkActivity();
  return run;
}

std::string ShellWord(const std::string& value) {
  bool plain = !value.empty();
  for (unsigned char c : value) {
    if (!(std::isalnum(c) || std::string_view("/._-+,:@%=").find(static_cast<char>(c)) !=
                                 std::string_view::npos)) {
      plain = false;
    }
  }
  if (plain) return value;
  std::string quoted = "'";
  for (char c : value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ProtocolCommand(const std::string& templ, const std::string& macro,
                            const std::string& value) {
  const session::DoorSession& caller = session::TheSession();
  const std::int32_t locked = session::TheConfig().LockedBaud;
  std::string command = templ;
  ReplaceMacro(command, "*P", std::to_string(caller.ComPort));
  ReplaceMacro(command, "*B", std::to_string(locked > 0 ? locked : caller.Baud));
  ReplaceMacro(command, macro, value);
  return command;
}

ProgramRun RunProtocol(const std::string& templ, const std::string& macro, const std::string& value) {
  store::ReleaseEntries();
  const std::string command = ProtocolCommand(templ, macro, value);
  session::WriteLog(command);
  session::ReleaseProtocols();
  const platform::ChildLine line = serial::PortChildLine();
  term::PortRelease();
  const std::string screen = platform::ConsoleSaveImage();

  ProgramRun run = RunProgram(command, line);

  serial::UseFossil();
  serial::PortTableSet(serial::PortTableGet());
  term::PortAcquire();
  platform::ConsoleRestoreImage(screen);
  store::ReloadList();
  session::LoadProtocols();
  return run;
}

std::string ProtocolStartErrorText(int startError) {
  switch (startError) {
    case 2: return "ERROR: External Protocol File Not Found.   ";
    case 3: return "ERROR: External Protocol Path Not Found.   ";
    case 8: return "ERROR: Not Enough Memory Available To Run External Protocol.   ";
    default: return "ERROR: Error Executing External Protocol.   ";
  }
}

void WaitForTerminal() {
  PauseWatchingCarrier(500);
  for (int round = 1; round <= 5; ++round) {
    term::SendRemote("\x1b[6n");
    serial::PortPush();
    PauseWatchingCarrier(800);
    const bool answered = term::KeyWaiting();
    term::PurgeSerial();
    if (answered) break;
  }
  PauseWatchingCarrier(600);
}

}  // namespace exporting
