// The browser's way into the export layer, which sits above it: the main
// list's Download item, the viewer's View and Upload ANSI Ad items and the
// entry editor's advertisement question. The session fills the hooks at
// start-up; a hook left unset does nothing, so the browser runs on its own
// (and in its tests) without the export code.
#pragma once

#include <functional>

#include "door/records/bbs_record.h"

namespace browser {

// What an advertisement command left on the caller's screen: only the
// message row (a refusal, a missing advertisement) or the whole screen,
// which the browser then draws again.
enum class AdScreen { kMessageRow, kWholeScreen };

struct ExportHooks {
  std::function<void()> DownloadList;
  std::function<AdScreen(const store::BbsRecord&)> ViewAd;
  // Takes an advertisement from the caller for the entry and sets its AdId.
  std::function<AdScreen(store::BbsRecord&)> UploadAd;
};

const ExportHooks& TheExportHooks();
void SetExportHooks(ExportHooks hooks);
void ResetExportHooks();  // every hook unset

void CallDownloadList();
// Both give kMessageRow while unset.
AdScreen CallViewAd(const store::BbsRecord& entry);
AdScreen CallUploadAd(store::BbsRecord& entry);

}  // namespace browser
