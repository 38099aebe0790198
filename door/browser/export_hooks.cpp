#include "door/browser/export_hooks.h"

#include <utility>

namespace browser {

namespace {

ExportHooks hooks;

}  // namespace

const ExportHooks& TheExportHooks() { return hooks; }
void SetExportHooks(ExportHooks next) { hooks = std::move(next); }
void ResetExportHooks() { hooks = ExportHooks{}; }

void CallDownloadList() {
  if (hooks.DownloadList) hooks.DownloadList();
}

AdScreen CallViewAd(const store::BbsRecord& entry) {
  return hooks.ViewAd ? hooks.ViewAd(entry) : AdScreen::kMessageRow;
}

AdScreen CallUploadAd(store::BbsRecord& entry) {
  return hooks.UploadAd ? hooks.UploadAd(entry) : AdScreen::kMessageRow;
}

}  // namespace browser
