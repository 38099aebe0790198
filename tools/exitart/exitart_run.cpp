#include "tools/exitart/exitart_run.h"

#include <string>

#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"
#include "tools/exitart/entry_pick.h"
#include "tools/exitart/random_pick.h"
#include "tools/exitart/template_choice.h"
#include "tools/exitart/template_output.h"
#include "tools/frame/colour_writer.h"
#include "tools/frame/exitart_config.h"

namespace exitart {

namespace {

// Picks the template, records it as LastTemplate and says what will be made.
std::string ChooseAndRecord(ExitArtConfig& cfg, const std::string& cfgPath) {
  WriteTinted(cfg.RandomMode != 0 ? "Selection Mode: Random|" : "Selection Mode: Sequential|");
  int choice = ChooseTemplate(cfg);
  cfg.LastTemplate = static_cast<std::uint8_t>(choice);
  platform::CheckIo(WriteLastTemplate(cfgPath, cfg.LastTemplate), cfgPath);
  std::string base = cfg.Templates[static_cast<std::size_t>(choice - 1)].str();
  WriteTinted("Template Files: " + base + ".A??|");
  WriteTinted("Output Files  : " + cfg.OutputBase.str() + ".A??||");
  return base;
}

}  // namespace

int RunExitArt(bool seedFromClock) {
  WriteTinted("Veldrix v0.04 Logoff ANSI Generator||");
  std::string home = platform::HomeDir();
  std::string cfgPath = home + kCfgName;
  ExitArtConfig cfg;
  if (LoadConfig(cfgPath, cfg) != CfgLoad::Ok) {
    WriteTinted("Unable to load " + cfgPath + "!|");
    return 1;
  }
  if (seedFromClock) SeedRandomFromClock();
  std::string base = ChooseAndRecord(cfg, cfgPath);

  std::string idxPath = cfg.ListDir.str() + "VELDRIX.IDX";
  if (!platform::FileExists(idxPath)) {
    WriteTinted("File Not Found: ");
    WriteColoured(kLightRed, idxPath);
    WriteLineBreak();
    return 1;
  }
  Entries entries;
  platform::CheckIo(LoadEntries(idxPath, entries), idxPath);

  std::string output = cfg.OutputBase.str();
  WriteTinted("Generating ANSI output...");
  GenerateOutput(base + ".ANS", output + ".ANS", entries);
  WriteLineBreak();
  WriteTinted("Generating ASCII output...");
  GenerateOutput(base + ".ASC", output + ".ASC", entries);
  WriteLineBreak();
  return 0;
}

}  // namespace exitart
