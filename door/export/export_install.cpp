#include "door/export/export_install.h"

#include "door/browser/export_hooks.h"
#include "door/export/download_command.h"

namespace exporting {

void InstallExportHooks() {
  browser::ExportHooks hooks;
  hooks.DownloadList = DownloadList;
  browser::SetExportHooks(hooks);
}

}  // namespace exporting
