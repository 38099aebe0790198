// Before saving: the template list is packed so that the templates in use
// are the first TemplateCount ones.
#pragma once

#include "tools/frame/exitart_config.h"

namespace exitcfg {

// Moves templates up over empty places until none is left in between.
void PackTemplates(exitart::ExitArtConfig& cfg);
// Packs, counts the templates from the first, and starts the rotation
// again (LastTemplate 0) when the last one used is no longer in the list.
void PrepareForSave(exitart::ExitArtConfig& cfg);

}  // namespace exitcfg
