#include "door/records/config_record.h"

#include <iterator>

#include "door/records/byte_fields.h"

namespace session {

using store::ReadI32;
using store::ReadU16;
using store::WriteI32;
using store::WriteU16;

namespace {

constexpr int kColourOffset = 202;

// The fourteen colour bytes at offsets 202..215, in file order.
constexpr std::uint8_t DoorConfig::*kColourFields[] = {
    &DoorConfig::ColourUpper,     &DoorConfig::ColourLower,         &DoorConfig::ColourDigit,
    &DoorConfig::ColourPunct,     &DoorConfig::ColourOther,         &DoorConfig::ColourBracket,
    &DoorConfig::ColourBarText,   &DoorConfig::ColourHighlight,     &DoorConfig::ColourHighlightBack,
    &DoorConfig::ColourDim,       &DoorConfig::ColourShimmer,       &DoorConfig::ColourFieldBracket,
    &DoorConfig::ColourFieldBack, &DoorConfig::ColourMatch};
static_assert(std::size(kColourFields) == 14);

}  // namespace

ConfigBytes EncodeConfig(const DoorConfig& c) {
  ConfigBytes b{};
  std::uint8_t* p = b.data();
  p[0] = c.Version;
  c.SysopName.Encode(p + 1);
  c.BbsName.Encode(p + 28);
  WriteU16(p + 55, c.AddLevel);
  WriteU16(p + 57, c.SysopLevel);
  p[59] = c.FilterWords;
  p[60] = c.FilterChar;
  p[61] = c.PurgeDays;
  p[62] = c.LogDisabled;
  c.PhoneMask.Encode(p + 63);
  p[78] = c.ShowLogo;
  p[79] = c.Archiver;
  c.ArchiverPath.Encode(p + 80);
  c.ListFileName.Encode(p + 141);
  WriteU16(p + 150, c.MaxAdSize);
  p[152] = c.ListFormats;
  c.ExtraFieldLabel.Encode(p + 153);
  p[164] = c.ExtraFieldRequired;
  c.ListTemplate.Encode(p + 165);
  for (std::size_t i = 0; i < std::size(kColourFields); ++i) p[kColourOffset + i] = c.*kColourFields[i];
  p[216] = c.FossilNoInit;
  WriteI32(p + 217, c.LockedBaud);
  WriteI32(p + 221, c.ConfigDay);
  p[225] = c.ComPort;
  for (int i = 0; i < 4; ++i) c.PortAddress[i].Encode(p + 226 + 5 * i);
  for (int i = 0; i < 4; ++i) p[246 + i] = c.PortIrq[i];
  WriteU16(p + 250, c.InactivityTimeout);
  p[252] = c.ShimmerStyle;
  c.ExtraFieldPrompt.Encode(p + 253);
  p[304] = c.SearchFields;
  p[305] = c.Reserved305;
  p[306] = c.StatusLine;
  p[307] = c.ProtocolCount;
  for (int i = 0; i < 42; ++i) p[308 + i] = c.Reserved308[i];
  return b;
}

void DecodeConfig(const std::uint8_t* p, DoorConfig& c) {
  c.Version = p[0];
  c.SysopName.Decode(p + 1);
  c.BbsName.Decode(p + 28);
  c.AddLevel = ReadU16(p + 55);
  c.SysopLevel = ReadU16(p + 57);
  c.FilterWords = p[59];
  c.FilterChar = p[60];
  c.PurgeDays = p[61];
  c.LogDisabled = p[62];
  c.PhoneMask.Decode(p + 63);
  c.ShowLogo = p[78];
  c.Archiver = p[79];
  c.ArchiverPath.Decode(p + 80);
  c.ListFileName.Decode(p + 141);
  c.MaxAdSize = ReadU16(p + 150);
  c.ListFormats = p[152];
  c.ExtraFieldLabel.Decode(p + 153);
  c.ExtraFieldRequired = p[164];
  c.ListTemplate.Decode(p + 165);
  for (std::size_t i = 0; i < std::size(kColourFields); ++i) c.*kColourFields[i] = p[kColourOffset + i];
  c.FossilNoInit = p[216];
  c.LockedBaud = ReadI32(p + 217);
  c.ConfigDay = ReadI32(p + 221);
  c.ComPort = p[225];
  for (int i = 0; i < 4; ++i) c.PortAddress[i].Decode(p + 226 + 5 * i);
  for (int i = 0; i < 4; ++i) c.PortIrq[i] = p[246 + i];
  c.InactivityTimeout = ReadU16(p + 250);
  c.ShimmerStyle = p[252];
  c.ExtraFieldPrompt.Decode(p + 253);
  c.SearchFields = p[304];
  c.Reserved305 = p[305];
  c.StatusLine = p[306];
  c.ProtocolCount = p[307];
  for (int i = 0; i < 42; ++i) c.Reserved308[i] = p[308 + i];
}

ProtocolBytes EncodeProtocol(const ProtocolRecord& r) {
  ProtocolBytes b{};
  r.Title.Encode(b.data());
  b[16] = r.HotKey;
  r.DownloadTemplate.Encode(b.data() + 17);
  r.UploadTemplate.Encode(b.data() + 78);
  b[139] = r.UploadCode;
  b[140] = r.Reserved;
  b[141] = r.InUse;
  return b;
}

ProtocolRecord DecodeProtocol(const std::uint8_t* p) {
  ProtocolRecord r;
  r.Title.Decode(p);
  r.HotKey = p[16];
  r.DownloadTemplate.Decode(p + 17);
  r.UploadTemplate.Decode(p + 78);
  r.UploadCode = p[139];
  r.Reserved = p[140];
  r.InUse = p[141];
  return r;
}

std::uint16_t HexValue(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  unsigned value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return 0;
    value = value * 16 + static_cast<unsigned>(digit);
    if (value > 0xFFFF) return 0;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace session
