// VELDRIX.CFG as the door reads it: the main record and the protocol
// records after it, each decoded from its bytes and encoded back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "door/records/config_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  bytes.resize(std::max<std::size_t>(size, session::kConfigBytes));
  session::DoorConfig config;
  session::DecodeConfig(bytes.data(), config);
  session::ConfigBytes again = session::EncodeConfig(config);
  session::DoorConfig twice;
  session::DecodeConfig(again.data(), twice);
  // Encoding what was decoded must be stable.
  if (session::EncodeConfig(twice) != again) __builtin_trap();
  for (std::size_t pos = session::kConfigBytes; pos + session::kProtocolBytes <= bytes.size();
       pos += session::kProtocolBytes) {
    session::ProtocolRecord record = session::DecodeProtocol(bytes.data() + pos);
    session::ProtocolBytes encoded = session::EncodeProtocol(record);
    if (session::EncodeProtocol(session::DecodeProtocol(encoded.data())) != encoded) __builtin_trap();
  }
  return 0;
}
