// EXITART.CFG: the generator's settings, one 455-byte record written by
// exitcfg and read by exitart (which rewrites only byte 1, LastTemplate).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "door/records/short_string.h"

namespace exitart {

constexpr int kCfgBytes = 455;
constexpr int kMaxTemplates = 9;
constexpr int kLastTemplateOffset = 1;
inline const char* const kCfgName = "EXITART.CFG";

struct ExitArtConfig {
  std::uint8_t CfgStatus = 0;     // 0, or the file is refused
  std::uint8_t LastTemplate = 0;  // 1-9, 0 = none yet
  store::ShortString<40> ListDir;     // holds VELDRIX.IDX, with a trailing separator
  store::ShortString<40> OutputBase;  // outputs without extension
  std::uint8_t RandomMode = 0;        // 0 = sequential rotation
  std::uint8_t TemplateCount = 0;     // the first TemplateCount templates are in use
  std::array<store::ShortString<40>, kMaxTemplates> Templates;  // without extension
};

using CfgBytes = std::array<std::uint8_t, kCfgBytes>;

CfgBytes EncodeConfig(const ExitArtConfig& cfg);
ExitArtConfig DecodeConfig(const std::uint8_t* bytes);  // kCfgBytes bytes

enum class CfgLoad {
  Ok,
  Missing,    // the file cannot be opened
  BadLayout,  // shorter than a record, unreadable, or CfgStatus is not 0
};

CfgLoad LoadConfig(const std::string& path, ExitArtConfig& cfg);

// Rewrites byte 1 of the file in place; the rest stays untouched. Returns
// a run-time fault code (0 = success).
int WriteLastTemplate(const std::string& path, std::uint8_t value);

// Writes the record as the file's first record (creating the file when it
// cannot be opened); bytes after it are kept. A run-time fault code.
int SaveConfig(const std::string& path, const ExitArtConfig& cfg);

}  // namespace exitart
