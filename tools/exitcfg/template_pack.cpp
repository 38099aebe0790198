#include "tools/exitcfg/template_pack.h"

namespace exitcfg {

void PackTemplates(exitart::ExitArtConfig& cfg) {
  auto& t = cfg.Templates;
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i = 0; i + 1 < exitart::kMaxTemplates; ++i) {
      if (!t[i].empty() || t[i + 1].empty()) continue;
      for (int j = i; j + 1 < exitart::kMaxTemplates; ++j) t[j] = t[j + 1];
      t[exitart::kMaxTemplates - 1] = "";
      changed = true;
    }
  }
}

void PrepareForSave(exitart::ExitArtConfig& cfg) {
  PackTemplates(cfg);
  int count = 0;
  while (count < exitart::kMaxTemplates && !cfg.Templates[count].empty()) ++count;
  cfg.TemplateCount = static_cast<std::uint8_t>(count);
  if (cfg.TemplateCount < cfg.LastTemplate) cfg.LastTemplate = 0;
}

}  // namespace exitcfg
