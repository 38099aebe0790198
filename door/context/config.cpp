#include "door/context/config.h"

#include <cctype>

#include "door/context/door_session.h"
#include "door/context/local_notice.h"
#include "door/context/number_text.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/run_error.h"
#include "platform/termination.h"

namespace session {

namespace {

ConfigState state;

std::string UpperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

[[noreturn]] void FailMissing() {
  LocalNotice("\aERROR!  Unable to locate VELDRIX.CFG!  Run CONFIG.EXE to create a new one.");
  HostNotice("ERROR!  Unable to locate VELDRIX.CFG (looked in the current directory and in " +
             platform::HomeDir() + ").");
  platform::SleepMs(2000);
  platform::Terminate(0);
}

[[noreturn]] void FailVersion() {
  LocalNotice("\aERROR!  An invalid version of VELDRIX.CFG is begin used!\r\n");
  LocalNotice("Please run CONFIG.EXE to upgrade to v0.03.");
  HostNotice("ERROR!  An invalid version of VELDRIX.CFG is begin used!  "
             "Please run CONFIG.EXE to upgrade to v0.03.");
  platform::SleepMs(2300);
  platform::Terminate(0);
}

}  // namespace

ConfigState& TheConfigState() { return state; }
const DoorConfig& TheConfig() { return state.Config; }
DoorConfig& WritableConfig() { return state.Config; }

void ResetConfig() { state = ConfigState{}; }

ProtocolTable& TheProtocols() { return state.Protocols; }

const ProtocolRecord* Protocol(int index) {
  if (index < 1 || index > state.Protocols.Count) return nullptr;
  return state.Protocols.Records[static_cast<std::size_t>(index)].get();
}

void ReleaseProtocols() {
  state.Protocols.Records.clear();
  state.Protocols.Count = 0;
}

void ReadSwitches(const std::vector<std::string>& args) {
  DoorConfig& c = state.Config;
  DoorSession& s = TheSession();
  c.AutoAdd = false;
  c.MinutesBound = 999;
  c.LocalScreenOff = false;
  c.MultiplexSlice = false;
  c.ForceAnsiLocal = false;
  c.TelnetLine = false;
  c.Utf8Line = false;
  c.DelKey = 0;
  c.UseFossil = false;
  c.LockedBaud = 0;
  state.Remote = true;
  for (const std::string& original : args) {
    std::string arg = UpperCased(original);
    if (arg.size() < 2 || arg[0] != '/') continue;
    std::string value = arg.substr(2);
    switch (arg[1]) {
      case 'A':
        c.AutoAdd = true;
        break;
      case 'D':
        // Exactly /DB or /DD, so no Linux path (/dev/...) is read as one.
        if (value == "B" || value == "D") c.DelKey = value[0];
        break;
      case 'L':
        state.Remote = false;
        break;
      case 'M':
        c.ConfigSuffix = value.substr(0, 2);
        break;
      case 'N':
        s.NodeNumber = static_cast<std::uint8_t>(DecimalValue(value));
        break;
      case 'P': {
        // The path keeps the case it was typed in: names are matched
        // without regard to case anyway, and upper-casing a Linux path
        // could only make it point elsewhere.
        std::string path = original.substr(2);
        if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '/';
        s.DropPath = path;
        break;
      }
      case 'R':
        c.ForceAnsiLocal = true;
        break;
      // These two take no value, so a Linux path given as an argument of
      // its own (/tmp/..., /usr/...) is never read as one of them.
      case 'T':
        if (value.empty()) c.TelnetLine = true;
        break;
      case 'U':
        if (value.empty()) c.Utf8Line = true;
        break;
      case 'V':
        c.LocalScreenOff = true;
        break;
      case 'W':
        c.MultiplexSlice = true;
        break;
      default:
        break;
    }
  }
  s.LocalSession = !state.Remote;
}

void ReadConfigFile() {
  DoorConfig& c = state.Config;
  std::string name = "Veldrix" + c.ConfigSuffix + ".Cfg";
  platform::DosFile file;
  if (platform::FileOpen(file, name, platform::OpenMode::Read) != 0 &&
      platform::FileOpen(file, platform::HomeDir() + "VELDRIX.CFG", platform::OpenMode::Read) != 0)
    FailMissing();
  ConfigBytes bytes{};
  std::size_t got = 0;
  int rc = platform::FileRead(file, bytes.data(), bytes.size(), got);
  platform::FileRelease(file);
  if (rc != 0 || got < bytes.size() || bytes[0] != 1) FailVersion();

  DecodeConfig(bytes.data(), c);
  c.SkipLogo = !c.ShowLogo;
  for (int i = 0; i < 4; ++i) c.PortBase[i] = HexValue(c.PortAddress[i].str());
  c.UseFossil = true;
  c.LogViewKey = 'L';
  state.Protocols.FileCount = c.ProtocolCount;
  TheSession().ComPort = c.ComPort;
  TheSession().LocalSession = !state.Remote;
}

void ReadConfig(const std::vector<std::string>& args) {
  ReadSwitches(args);
  ReadConfigFile();
}

void LoadProtocols() {
  DoorConfig& c = state.Config;
  ReleaseProtocols();
  state.Protocols.Records.emplace_back();  // slot 0 is unused
  std::string path = platform::HomeDir() + "VELDRIX.CFG";
  platform::DosFile file;
  platform::CheckIo(platform::FileOpen(file, path, platform::OpenMode::Read), "LoadProtocols");
  platform::CheckIo(platform::FileSeek(file, kConfigBytes), "LoadProtocols");
  int wanted = state.Protocols.FileCount;
  for (int i = 1; i <= wanted; ++i) {
    ProtocolBytes bytes{};
    std::size_t got = 0;
    platform::CheckIo(platform::FileRead(file, bytes.data(), bytes.size(), got), "LoadProtocols");
    if (got < bytes.size()) break;  // end of file
    auto record = std::make_unique<ProtocolRecord>(DecodeProtocol(bytes.data()));
    if (bytes[141] == 0) continue;  // not in use: the next record takes its place
    state.Protocols.Records.push_back(std::move(record));
  }
  state.Protocols.Count = static_cast<int>(state.Protocols.Records.size()) - 1;
  c.ProtocolCount = static_cast<std::uint8_t>(state.Protocols.Count);
  platform::FileRelease(file);
}

}  // namespace session
