// Reading VELDRIX.CFG and the command-line switches into DoorConfig, and the
// protocol table that follows the main record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "door/records/config_record.h"

namespace session {

// The protocol table, 1-based: Records[1..Count]; each record its own
// heap block.
struct ProtocolTable {
  bool operator==(const ProtocolTable&) const = default;
  int Count = 0;
  std::vector<std::unique_ptr<ProtocolRecord>> Records;  // [0] unused
  // ProtocolCount as the main record gave it. Each load starts from it, so
  // reloading after a transfer finds the same protocols again (the count
  // lowered for skipped records would otherwise lose the later ones).
  int FileCount = 0;
};

// The configuration, the protocol table and what the switches said.
struct ConfigState {
  bool operator==(const ConfigState&) const = default;
  DoorConfig Config;
  ProtocolTable Protocols;
  bool Remote = true;  // cleared by /L
};

ConfigState& TheConfigState();
// The configuration as every reader sees it: start-up reads it once and
// nothing changes it afterwards.
const DoorConfig& TheConfig();
// The configuration to fill in: for its writers only (the switches and the
// file reader below, DoorInit, and a test that sets one up).
DoorConfig& WritableConfig();
void ResetConfig();  // as before start-up

ProtocolTable& TheProtocols();
const ProtocolRecord* Protocol(int index);  // nullptr outside 1..Count
void ReleaseProtocols();

// Reads the switches (arguments after the program name) into the
// configuration and the session.
void ReadSwitches(const std::vector<std::string>& args);
// Reads the main record: the current directory's Veldrix<M>.Cfg, else
// VELDRIX.CFG beside the program. On failure shows the message, waits and
// ends the program with exit code 0.
void ReadConfigFile();
// Both, in that order.
void ReadConfig(const std::vector<std::string>& args);

// Reads the protocol records of HomeDir + "VELDRIX.CFG" into the table,
// skipping records not in use. A file error is a run-time fault.
void LoadProtocols();

}  // namespace session
