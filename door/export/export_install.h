// Fills the browser's export hooks with this layer's commands; the
// session does it once at start-up.
#pragma once

namespace exporting {

void InstallExportHooks();

}  // namespace exporting
