#include "door/export/external_programs.h"

#include <cctype>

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

// Replaces every occurrence of the two-character macro (either case). The
// search goes on after the inserted value, so a value that itself holds
// the macro is not expanded again and again.
void ReplaceMacro(std::string& command, const std::string& macro, const std::string& value) {
  for (std::size_t at = 0; at + 1 < command.size();) {
    if (command[at] == macro[0] &&
        std::toupper(static_cast<unsigned char>(command[at + 1])) ==
            std::toupper(static_cast<unsigned char>(macro[1]))) {
      command.replace(at, 2, value);
      at += value.size();
    } else {
      ++at;
    }
  }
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
  if (run.StartError == 0 && run.ExitStatus == kShellNotFound) {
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
  ReplaceMacro(command, macro, ShellWord(value));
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
