#include "door/session/run_fault.h"

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/serial/port_layer.h"
#include "door/session/in_use_flag.h"
#include "door/term/output.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/fault_signals.h"
#include "platform/fossil_driver.h"
#include "platform/termination.h"

namespace session {

namespace {

struct CodeMessage {
  int code;
  const char* message;
};

const CodeMessage kMessages[] = {
    {1, "Invalid function number"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Bad drive request struct length"},
    {152, "Drive not ready"},
    {154, "CRC error in data"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector Not Found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {215, "Arithmetic overflow error"},
    {216, "General Protection fault"},
};

// The caller's line is used only while it is open and the caller is still
// there: a fault before the line opens, after it closed, or after a hang-up
// is shown on the local console alone. Writing to a dead line would end the
// door as a lost carrier before the fault reached the log.
void SendFaultText(const std::string& text, bool line) {
  bool callerThere = term::TheOutput().PortOpen && serial::PortCarrier();
  if (TheSession().LocalSession || callerThere) {
    if (line)
      term::SendLine(text);
    else
      term::SendText(text);
    return;
  }
  // The local screen reads the report's escape sequences as the caller's
  // terminal would, instead of showing them as characters.
  term::ShowLocalOnly(line ? text + "\r\n" : text);
}

}  // namespace

std::string FaultMessage(int code) {
  for (const CodeMessage& t : kMessages)
    if (t.code == code) return t.message;
  return std::to_string(code);
}

// There is no segment and offset on Linux; the operation that failed is
// the most useful location the program knows.
std::string FaultAddress() {
  const std::string& where = platform::CurrentFault().where;
  return where.empty() ? "0000:0000" : where;
}

void ReportRunFault() {
  int code = platform::CurrentFault().code;
  if (code == 0) return;
  std::string address = FaultAddress();
  // Cleared first: a fault while reporting must not report itself again.
  platform::ClearFault();
  ReleaseInUseFlag();
  SendFaultText("\x1b[0m\x1b[2J\x1b[HRuntime Error (" + std::to_string(code) + "): ", false);
  WriteLog("Runtime error #" + std::to_string(code) + " at " + address);
  WriteLog("");
  SendFaultText(FaultMessage(code), true);
  SendFaultText("Address = " + address, true);
}

void InstallFaultHandler() {
  platform::AddExitProc(ReportRunFault);
  ArmFaultSignals();
}

void ArmFaultSignals() {
  platform::FaultSignalSetup setup;
  setup.InUseFlagPath = TheInUse().Held ? platform::ResolvePath(InUseFlagPath()) : "";
  setup.InUseFlagBytes = TheInUse().Held ? TheInUse().Written : "";
  setup.InUseFlagFd = InUseFlagDescriptor();
  setup.InUseLockByte = kInUseCheckByte;
  setup.LogPath = TheConfig().LogDisabled ? "" : platform::ResolvePath(platform::HomeDir() + "VELDRIX.LOG");
  // A crash report reaches the caller wherever the host left the line (a
  // DOOR32.SYS descriptor); before the line is taken it is standard output.
  const platform::ChildLine line = platform::TheFossilDriver().LineForChild();
  if (!TheSession().LocalSession && line.outFd >= 0) setup.LineFd = line.outFd;
  platform::InstallFaultSignals(setup);
}

}  // namespace session
