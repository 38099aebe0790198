#include "tools/cfg/cfg_defaults.h"

namespace cfgtool {

session::DoorConfig DefaultConfig() {
  session::DoorConfig c;
  c.Version = 1;
  c.SysopName = "Sysop";
  c.BbsName = "Veldrix Demo BBS";
  c.AddLevel = 10;
  c.SysopLevel = 100;
  c.FilterWords = 0;
  c.FilterChar = '*';
  c.PurgeDays = 0;
  c.LogDisabled = 0;
  c.PhoneMask = "###-###-####";
  c.ShowLogo = 1;
  c.Archiver = 1;
  c.ArchiverPath = "";
  c.ListFileName = "BBSLIST";
  c.MaxAdSize = 16384;
  c.ListFormats = 1;
  c.ExtraFieldLabel = "";
  c.ExtraFieldRequired = 0;
  c.ListTemplate = "@F%N @B%P @E%L @A%M-%B";
  c.ColourUpper = 15;        // white
  c.ColourLower = 7;         // light grey
  c.ColourDigit = 11;        // light cyan
  c.ColourPunct = 9;         // light blue
  c.ColourOther = 3;         // cyan
  c.ColourBracket = 9;       // light blue
  c.ColourBarText = 7;       // light grey
  c.ColourHighlight = 15;    // white ...
  c.ColourHighlightBack = 1;  // ... on blue
  c.ColourDim = 8;           // dark grey
  c.ColourShimmer = 1;       // blue, bright blue
  c.ColourFieldBracket = 9;  // light blue
  c.ColourFieldBack = 1;     // blue
  c.ColourMatch = 14;        // yellow
  c.FossilNoInit = 0;
  c.LockedBaud = 0;
  c.ConfigDay = 0;
  c.ComPort = 1;
  c.PortAddress = {store::ShortString<4>("3F8"), store::ShortString<4>("2F8"),
                   store::ShortString<4>("3E8"), store::ShortString<4>("2E8")};
  c.PortIrq = {4, 3, 4, 3};
  c.InactivityTimeout = 300;
  c.ShimmerStyle = 0;
  c.ExtraFieldPrompt = "";
  c.SearchFields = 1;
  c.StatusLine = 1;
  c.ProtocolCount = 1;
  return c;
}

session::ProtocolRecord DefaultProtocol() {
  session::ProtocolRecord p;
  p.Title = "Zmodem";
  p.HotKey = 'Z';
  p.DownloadTemplate = "sz *F";
  p.UploadTemplate = "veldrix-dszlog *D rz";
  p.UploadCode = 'Z';
  p.InUse = 1;
  return p;
}

std::string DefaultConfigBytes() {
  session::ConfigBytes main = session::EncodeConfig(DefaultConfig());
  session::ProtocolBytes protocol = session::EncodeProtocol(DefaultProtocol());
  std::string bytes(main.begin(), main.end());
  bytes.append(protocol.begin(), protocol.end());
  return bytes;
}

}  // namespace cfgtool
