// VELDRIX.CFG: one 350-byte main record, then ProtocolCount 142-byte
// protocol records. Read and written field by field, little-endian.
// Booleans are bytes (0 = false, anything else = true) and are kept as the
// bytes they were, so a file read and written back is unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "door/records/short_string.h"

namespace session {

constexpr int kConfigBytes = 350;
constexpr int kProtocolBytes = 142;

struct ProtocolRecord {
  bool operator==(const ProtocolRecord&) const = default;
  store::ShortString<15> Title;
  std::uint8_t HotKey = 0;
  store::ShortString<60> DownloadTemplate;
  store::ShortString<60> UploadTemplate;
  std::uint8_t UploadCode = 0;
  std::uint8_t Reserved = 0;
  std::uint8_t InUse = 1;  // 0 = the record is skipped
};

struct DoorConfig {
  bool operator==(const DoorConfig&) const = default;
  // --- the main record, in file order ---
  std::uint8_t Version = 1;
  store::ShortString<26> SysopName;
  store::ShortString<26> BbsName;
  std::uint16_t AddLevel = 0;
  std::uint16_t SysopLevel = 0;
  std::uint8_t FilterWords = 0;
  std::uint8_t FilterChar = '*';
  std::uint8_t PurgeDays = 0;
  std::uint8_t LogDisabled = 0;
  store::ShortString<14> PhoneMask;
  std::uint8_t ShowLogo = 1;
  std::uint8_t Archiver = 0;  // 0 none, 1 PKZIP, 2 ARJ, 3 LHA, 4 RAR
  store::ShortString<60> ArchiverPath;
  store::ShortString<8> ListFileName;
  std::uint16_t MaxAdSize = 0;
  std::uint8_t ListFormats = 1;  // bit 0 text, 1 Terminate, 2 Telix, 3 Telemate, 4 Lync
  store::ShortString<10> ExtraFieldLabel;
  std::uint8_t ExtraFieldRequired = 0;
  store::ShortString<36> ListTemplate;
  std::uint8_t ColourUpper = 0;
  std::uint8_t ColourLower = 0;
  std::uint8_t ColourDigit = 0;
  std::uint8_t ColourPunct = 0;
  std::uint8_t ColourOther = 0;
  std::uint8_t ColourBracket = 0;
  std::uint8_t ColourBarText = 0;
  std::uint8_t ColourHighlight = 0;
  std::uint8_t ColourHighlightBack = 0;
  std::uint8_t ColourDim = 0;
  std::uint8_t ColourShimmer = 0;
  std::uint8_t ColourFieldBracket = 0;
  std::uint8_t ColourFieldBack = 0;
  std::uint8_t ColourMatch = 0;
  std::uint8_t FossilNoInit = 0;
  std::int32_t LockedBaud = 0;
  std::int32_t ConfigDay = 0;  // written by the configuration program; not read by the door
  std::uint8_t ComPort = 1;
  std::array<store::ShortString<4>, 4> PortAddress;  // hexadecimal text, COM1..COM4
  std::array<std::uint8_t, 4> PortIrq{};
  std::uint16_t InactivityTimeout = 0;
  std::uint8_t ShimmerStyle = 0;
  store::ShortString<50> ExtraFieldPrompt;
  std::uint8_t SearchFields = 1;  // bit 0 name, 1 phone, 2 location, 3 software, 4 sysop
  std::uint8_t Reserved305 = 0;
  std::uint8_t StatusLine = 1;
  std::uint8_t ProtocolCount = 0;
  std::array<std::uint8_t, 42> Reserved308{};

  // --- set from the file and the switches when the door reads them ---
  bool SkipLogo = false;
  std::array<std::uint16_t, 4> PortBase{};  // PortAddress read as numbers
  bool AutoAdd = false;
  bool LocalScreenOff = false;  // /V
  bool MultiplexSlice = false;  // /W
  bool ForceAnsiLocal = false;  // /R
  bool TelnetLine = false;      // /T: the door speaks telnet on its line
  bool Utf8Line = false;        // /U: the caller's terminal speaks UTF-8
  // /DB, /DD: the caller's DEL is Backspace or the Delete key, whatever the
  // terminal; 0 leaves it to /U and the terminal's type.
  char DelKey = 0;
  std::string ConfigSuffix;     // the /M text
  int MinutesBound = 999;
  char LogViewKey = 'L';
  bool UseFossil = false;  // the port layer talks to a FOSSIL driver
};

using ConfigBytes = std::array<std::uint8_t, kConfigBytes>;
using ProtocolBytes = std::array<std::uint8_t, kProtocolBytes>;

ConfigBytes EncodeConfig(const DoorConfig& config);
// Fills the main-record members of `config` from kConfigBytes bytes.
void DecodeConfig(const std::uint8_t* bytes, DoorConfig& config);
ProtocolBytes EncodeProtocol(const ProtocolRecord& record);
ProtocolRecord DecodeProtocol(const std::uint8_t* bytes);

// Hexadecimal text as a number: leading blanks skipped, anything that is
// not a valid number gives 0 ("2E8" -> 744, "" -> 0).
std::uint16_t HexValue(const std::string& text);

}  // namespace session
