// Which template this run uses: a rotation in order or a random pick, and
// never the one used last time when more than one is configured.
#pragma once

#include "tools/frame/exitart_config.h"

namespace exitart {

// The template number (1-9) for this run; the caller stores it as
// LastTemplate. A TemplateCount above 9 counts as 9.
int ChooseTemplate(const ExitArtConfig& cfg);

}  // namespace exitart
