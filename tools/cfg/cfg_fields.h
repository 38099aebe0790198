// The fields of VELDRIX.CFG's two record kinds by name, offset and kind:
// what the text form of veldrix-cfg is made of. Each key is the name of the
// field it stands for.
#pragma once

#include <string>
#include <vector>

namespace cfgtool {

enum class FieldKind {
  Byte,     // 0..255
  Word,     // unsigned 16-bit
  Long,     // signed 32-bit
  Flag,     // boolean byte: true/false, or a number for other byte values
  Char,     // one character byte, "" = 0
  Text,     // length-prefixed string of `capacity` characters
  RawHex,   // `capacity` bytes written as hexadecimal digits
};

struct FieldSpec {
  const char* key;
  int offset;
  FieldKind kind;
  int capacity;  // Text: characters; RawHex: bytes
  const char* help;
};

const std::vector<FieldSpec>& MainFields();
const std::vector<FieldSpec>& ProtocolFields();

}  // namespace cfgtool
