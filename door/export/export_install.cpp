#include "door/export/export_install.h"

#include "door/browser/export_hooks.h"
#include "door/export/ansi_ads.h"
#include "door/export/download_command.h"
#include "door/store/list_store.h"

namespace exporting {

namespace {

// The browser hands over the entry itself; the advertisement commands
// work on its list position, since a transfer reloads the list and the
// entry's memory with it.
int PositionOf(const store::BbsRecord& entry) {
  const store::BbsList& list = store::TheList();
  for (int i = 1; i <= list.Count; ++i) {
    if (list.Entries[i].get() == &entry) return i;
  }
  return 0;
}

browser::AdScreen ViewAdHook(const store::BbsRecord& entry) {
  const int i = PositionOf(entry);
  return i != 0 && ViewAd(i) ? browser::AdScreen::kWholeScreen : browser::AdScreen::kMessageRow;
}

browser::AdScreen UploadAdHook(store::BbsRecord& entry) {
  const int i = PositionOf(entry);
  return i != 0 && UploadAd(i) == 0 ? browser::AdScreen::kWholeScreen : browser::AdScreen::kMessageRow;
}

}  // namespace

void InstallExportHooks() {
  browser::ExportHooks hooks;
  hooks.DownloadList = DownloadList;
  hooks.ViewAd = ViewAdHook;
  hooks.UploadAd = UploadAdHook;
  browser::SetExportHooks(hooks);
}

}  // namespace exporting
