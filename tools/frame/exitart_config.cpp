#include "tools/frame/exitart_config.h"

#include "platform/dos_file.h"

namespace exitart {

namespace {
constexpr int kListDirOffset = 2;
constexpr int kOutputBaseOffset = 43;
constexpr int kRandomModeOffset = 84;
constexpr int kTemplateCountOffset = 85;
constexpr int kTemplatesOffset = 86;
constexpr int kNameBytes = 41;
}  // namespace

CfgBytes EncodeConfig(const ExitArtConfig& cfg) {
  CfgBytes bytes{};
  bytes[0] = cfg.CfgStatus;
  bytes[kLastTemplateOffset] = cfg.LastTemplate;
  cfg.ListDir.Encode(&bytes[kListDirOffset]);
  cfg.OutputBase.Encode(&bytes[kOutputBaseOffset]);
  bytes[kRandomModeOffset] = cfg.RandomMode;
  bytes[kTemplateCountOffset] = cfg.TemplateCount;
  for (int k = 0; k < kMaxTemplates; ++k)
    cfg.Templates[k].Encode(&bytes[kTemplatesOffset + kNameBytes * k]);
  return bytes;
}

ExitArtConfig DecodeConfig(const std::uint8_t* bytes) {
  ExitArtConfig cfg;
  cfg.CfgStatus = bytes[0];
  cfg.LastTemplate = bytes[kLastTemplateOffset];
  cfg.ListDir.Decode(&bytes[kListDirOffset]);
  cfg.OutputBase.Decode(&bytes[kOutputBaseOffset]);
  cfg.RandomMode = bytes[kRandomModeOffset];
  cfg.TemplateCount = bytes[kTemplateCountOffset];
  for (int k = 0; k < kMaxTemplates; ++k)
    cfg.Templates[k].Decode(&bytes[kTemplatesOffset + kNameBytes * k]);
  return cfg;
}

CfgLoad LoadConfig(const std::string& path, ExitArtConfig& cfg) {
  platform::DosFile file;
  if (platform::FileOpen(file, path, platform::OpenMode::Read) != 0) return CfgLoad::Missing;
  CfgBytes bytes{};
  std::size_t got = 0;
  int rc = platform::FileRead(file, bytes.data(), bytes.size(), got);
  platform::FileRelease(file);
  if (rc != 0 || got < bytes.size()) return CfgLoad::BadLayout;
  cfg = DecodeConfig(bytes.data());
  return cfg.CfgStatus == 0 ? CfgLoad::Ok : CfgLoad::BadLayout;
}

int WriteLastTemplate(const std::string& path, std::uint8_t value) {
  platform::DosFile file;
  int rc = platform::FileOpen(file, path, platform::OpenMode::ReadWrite);
  if (rc == 0) rc = platform::FileSeek(file, kLastTemplateOffset);
  if (rc == 0) rc = platform::FileWrite(file, &value, 1);
  if (file.IsOpen()) {
    int closed = platform::FileClose(file);
    if (rc == 0) rc = closed;
  }
  return rc;
}

int SaveConfig(const std::string& path, const ExitArtConfig& cfg) {
  platform::DosFile file;
  int rc = platform::FileOpen(file, path, platform::OpenMode::ReadWrite);
  if (rc != 0) rc = platform::FileCreate(file, path);
  CfgBytes bytes = EncodeConfig(cfg);
  if (rc == 0) rc = platform::FileSeek(file, 0);
  if (rc == 0) rc = platform::FileWrite(file, bytes.data(), bytes.size());
  if (file.IsOpen()) {
    int closed = platform::FileClose(file);
    if (rc == 0) rc = closed;
  }
  return rc;
}

}  // namespace exitart
