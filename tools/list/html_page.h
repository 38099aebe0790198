// The list as a static web page: OUTDIR/index.html (UTF-8, HTML5, no
// script) with one row per board and its comment, and OUTDIR/ads/HEXID.png
// for each advertisement, linked from its boards' rows. Every file goes
// through a temporary file and a rename, so a web server never serves half
// a page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/list/list_snapshot.h"

namespace listtool {

struct PageReport {
  int Pictures = 0;                   // ads rendered
  std::vector<std::string> Problems;  // ads that could not be rendered
};

// `today` marks the boards added in the last 7 days; `progress` is told
// (done, total) as the ads are rendered.
PageReport WritePage(const std::string& home, const ListSnapshot& snapshot, const std::string& outDir,
                     std::int32_t today, const std::function<void(int, int)>& progress);

// The page itself (for the given pictures' sizes: ad id -> width, height).
struct PictureSize {
  std::uint32_t AdId = 0;
  int Width = 0, Height = 0;
};
std::string PageHtml(const ListSnapshot& snapshot, std::int32_t today, const std::vector<PictureSize>& pictures);

std::string HtmlEscape(const std::string& utf8);

}  // namespace listtool
