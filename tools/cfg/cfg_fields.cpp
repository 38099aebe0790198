#include "tools/cfg/cfg_fields.h"

namespace cfgtool {

using K = FieldKind;

const std::vector<FieldSpec>& MainFields() {
  static const std::vector<FieldSpec> fields = {
      {"Version", 0, K::Byte, 0, "must be 1"},
      {"SysopName", 1, K::Text, 26, "the sysop's name; the caller's name in a local session"},
      {"BbsName", 28, K::Text, 26, "the host board's name"},
      {"AddLevel", 55, K::Word, 0, "lowest security level that may add entries"},
      {"SysopLevel", 57, K::Word, 0, "lowest security level with sysop rights"},
      {"FilterWords", 59, K::Flag, 0, "filter the words of VELDRIX.FLT"},
      {"FilterChar", 60, K::Char, 0, "replaces each letter of a filtered word; @ = random"},
      {"PurgeDays", 61, K::Byte, 0, "delete entries not verified for this many days; 0 = never"},
      {"LogDisabled", 62, K::Flag, 0, "no activity log, no chat log"},
      {"PhoneMask", 63, K::Text, 14, "# a digit, x any character, others literal; empty = free"},
      {"ShowLogo", 78, K::Flag, 0, "show the logo at start-up"},
      {"Archiver", 79, K::Byte, 0, "0 none, 1 zip, 2 arj, 3 lha, 4 rar"},
      {"ArchiverPath", 80, K::Text, 60, "directory of the archiver, with a trailing separator"},
      {"ListFileName", 141, K::Text, 8, "base name of the generated list files"},
      {"MaxAdSize", 150, K::Word, 0, "largest ANSI ad in bytes; 0 = no limit"},
      {"ListFormats", 152, K::Byte, 0,
       "download formats: 1 text, 2 Terminate, 4 Telix, 8 Telemate, 16 Lync"},
      {"ExtraFieldLabel", 153, K::Text, 10, "label of the extra field; empty = none"},
      {"ExtraFieldRequired", 164, K::Flag, 0, "the extra field may not be left empty"},
      {"ListTemplate", 165, K::Text, 36, "row template of the list screen"},
      {"ColourUpper", 202, K::Byte, 0, "tinted text: upper-case letters"},
      {"ColourLower", 203, K::Byte, 0, "tinted text: lower-case letters"},
      {"ColourDigit", 204, K::Byte, 0, "tinted text: digits"},
      {"ColourPunct", 205, K::Byte, 0, "tinted text: punctuation"},
      {"ColourOther", 206, K::Byte, 0, "tinted text: characters 128-254"},
      {"ColourBracket", 207, K::Byte, 0, "brackets of command bars"},
      {"ColourBarText", 208, K::Byte, 0, "command-bar entries and their dots"},
      {"ColourHighlight", 209, K::Byte, 0, "text of the highlighted bar entry"},
      {"ColourHighlightBack", 210, K::Byte, 0, "background of the highlighted bar entry"},
      {"ColourDim", 211, K::Byte, 0, "unavailable entries, filler dots of input fields"},
      {"ColourShimmer", 212, K::Byte, 0, "base colour of the shimmering rules"},
      {"ColourFieldBracket", 213, K::Byte, 0, "brackets around boxed fields"},
      {"ColourFieldBack", 214, K::Byte, 0, "background of input fields"},
      {"ColourMatch", 215, K::Byte, 0, "matched search text in a list row"},
      {"FossilNoInit", 216, K::Flag, 0, "leave the line as the host set it up"},
      {"LockedBaud", 217, K::Long, 0, "speed to open the line at; 0 = the caller's speed"},
      {"ConfigDay", 221, K::Long, 0, "a day number kept for the configuration program"},
      {"ComPort", 225, K::Byte, 0, "port number; the drop file replaces it"},
      {"PortAddress1", 226, K::Text, 4, "UART base address of COM1, hexadecimal"},
      {"PortAddress2", 231, K::Text, 4, "UART base address of COM2, hexadecimal"},
      {"PortAddress3", 236, K::Text, 4, "UART base address of COM3, hexadecimal"},
      {"PortAddress4", 241, K::Text, 4, "UART base address of COM4, hexadecimal"},
      {"PortIrq1", 246, K::Byte, 0, "interrupt line of COM1"},
      {"PortIrq2", 247, K::Byte, 0, "interrupt line of COM2"},
      {"PortIrq3", 248, K::Byte, 0, "interrupt line of COM3"},
      {"PortIrq4", 249, K::Byte, 0, "interrupt line of COM4"},
      {"InactivityTimeout", 250, K::Word, 0, "seconds without a key before ejecting; 0 = none"},
      {"ShimmerStyle", 252, K::Flag, 0, "the second shimmer pattern"},
      {"ExtraFieldPrompt", 253, K::Text, 50, "text above the extra field in the editor"},
      {"SearchFields", 304, K::Byte, 0,
       "fields searched at first: 1 name, 2 phone, 4 location, 8 software, 16 sysop"},
      {"Reserved305", 305, K::Byte, 0, "not used by the door"},
      {"StatusLine", 306, K::Flag, 0, "draw the sysop status line"},
      {"ProtocolCount", 307, K::Byte, 0, "protocol records that follow"},
      {"Reserved308", 308, K::RawHex, 42, "not used by the door"},
  };
  return fields;
}

const std::vector<FieldSpec>& ProtocolFields() {
  static const std::vector<FieldSpec> fields = {
      {"Title", 0, K::Text, 15, "name shown in the protocol menu"},
      {"HotKey", 16, K::Char, 0, "key that selects it"},
      {"DownloadTemplate", 17, K::Text, 60, "command that sends a file to the caller"},
      {"UploadTemplate", 78, K::Text, 60, "command that receives a file from the caller"},
      {"UploadCode", 139, K::Char, 0, "DSZLOG letter of a successful upload"},
      {"Reserved", 140, K::Byte, 0, "not used by the door"},
      {"InUse", 141, K::Flag, 0, "the record is in use"},
  };
  return fields;
}

}  // namespace cfgtool
