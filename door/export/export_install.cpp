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

void ViewAdHook(const store::BbsRecord& entry) {
  const int i = PositionOf(entry);
  if (i != 0) ViewAd(i);
}

bool UploadAdHook(store::BbsRecord& entry) {
  const int i = PositionOf(entry);
  if (i == 0) return false;
  const std::uint32_t before = entry.AdId;
  UploadAd(i);
  // Saved already; the entry may have moved in memory since.
  return store::TheList().Entries[i]->AdId != before;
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
