#pragma once

#include "door/records/config_record.h"

namespace cfgtool {

// The settings `veldrix-cfg init` writes: a readable colour scheme, no purge,
// one ZMODEM protocol through lrzsz.
session::DoorConfig DefaultConfig();
session::ProtocolRecord DefaultProtocol();
std::string DefaultConfigBytes();  // the whole file

}  // namespace cfgtool
