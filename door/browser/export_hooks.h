// The browser's way into the export layer, which sits above it: the main
// list's Download item, the viewer's View and Upload ANSI Ad items and the
// entry editor's advertisement question. The session fills the hooks at
// start-up; a hook left unset does nothing, so the browser runs on its own
// (and in its tests) without the export code.
#pragma once

#include <functional>

#include "door/store/bbs_record.h"

namespace browser {

struct ExportHooks {
  std::function<void()> DownloadList;
  std::function<void(const store::BbsRecord&)> ViewAd;
  // Takes an advertisement from the caller for the entry (which may not be
  // in the list yet) and sets its AdId; true when one was stored.
  std::function<bool(store::BbsRecord&)> UploadAd;
};

void SetExportHooks(ExportHooks hooks);
void ResetExportHooks();  // every hook unset

void CallDownloadList();
void CallViewAd(const store::BbsRecord& entry);
bool CallUploadAd(store::BbsRecord& entry);  // false while unset

}  // namespace browser
