#include "door/browser/export_hooks.h"

#include <utility>

namespace browser {

namespace {

ExportHooks hooks;

}  // namespace

void SetExportHooks(ExportHooks next) { hooks = std::move(next); }
void ResetExportHooks() { hooks = ExportHooks{}; }

void CallDownloadList() {
  if (hooks.DownloadList) hooks.DownloadList();
}

void CallViewAd(const store::BbsRecord& entry) {
  if (hooks.ViewAd) hooks.ViewAd(entry);
}

bool CallUploadAd(store::BbsRecord& entry) {
  return hooks.UploadAd ? hooks.UploadAd(entry) : false;
}

}  // namespace browser
