#include "tools/list/html_page.h"

#include <map>
#include <set>

#include "door/records/baud_names.h"
#include "door/records/day_number.h"
#include "door/records/hex_id.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/termination.h"
#include "tools/list/ad_picture.h"
#include "tools/list/field_text.h"

namespace listtool {

namespace {

constexpr int kNewDays = 7;

const char* const kStyle =
    "body{font-family:sans-serif;margin:1em;background:#fff;color:#111}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border:1px solid #bbb;padding:.25em .5em;text-align:left;vertical-align:top}"
    "th{background:#eee}"
    "tr.comment td{border-top:none;font-family:monospace;white-space:pre-wrap}"
    ".new{background:#c00;color:#fff;font-size:.75em;padding:0 .3em;margin-left:.4em}"
    "td.ad img{max-width:320px;height:auto;display:block}"
    "time{white-space:nowrap}";

// Each byte as its glyph on a PC screen: a control byte in an old record
// is no character HTML may hold.
std::string Text(const std::string& cp437) { return HtmlEscape(platform::Cp437GlyphsToUtf8(cp437)); }

std::string DayCell(std::int32_t day) {
  std::string iso = IsoDay(day);
  if (iso.empty()) return "";
  return "<time datetime=\"" + iso + "\">" + store::DayText(day) + "</time>";
}

// The size a PNG says in its header (width and height, big-endian, after
// the signature and the IHDR chunk's length and type).
bool PngSize(const std::string& png, int& width, int& height) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return false;
  auto at = [&](std::size_t i) {
    return static_cast<int>(static_cast<unsigned char>(png[i]) << 24 | static_cast<unsigned char>(png[i + 1]) << 16 |
                            static_cast<unsigned char>(png[i + 2]) << 8 | static_cast<unsigned char>(png[i + 3]));
  };
  width = at(16);
  height = at(20);
  return width > 0 && height > 0;
}

void BoardRows(std::string& out, const ListBoard& board, std::int32_t today,
               const std::map<std::uint32_t, PictureSize>& pictures) {
  const store::BbsRecord& r = board.Record;
  out += "<tr class=\"board\"><td class=\"name\"><span class=\"board-name\">" + Text(r.Name.str()) + "</span>";
  if (CreatedDay(r) >= today - kNewDays) out += "<span class=\"new\" title=\"added in the last 7 days\">new</span>";
  out += "</td><td>" + Text(r.SysOp.str()) + "</td><td>" + Text(r.Phone.str()) + "</td><td>" + Text(r.Location.str());
  if (r.Pay != 0) out += " <strong>PAY BBS</strong>";
  out += "</td><td>" + Text(r.Software.str()) + "</td><td>" + Text(r.Hours.str()) + "</td><td>" +
         HtmlEscape(store::BaudName(r.MinBaud)) + " - " + HtmlEscape(store::BaudName(r.MaxBaud)) + "</td><td>" +
         DayCell(r.Verified) + "</td><td>" + Text(r.Networks.str()) + "</td><td class=\"ad\">";
  auto picture = pictures.find(r.AdId);
  if (r.AdId != 0 && picture != pictures.end()) {
    std::string file = "ads/" + store::HexId(r.AdId) + ".png";
    out += "<a href=\"" + file + "\"><img src=\"" + file + "\" width=\"" + std::to_string(picture->second.Width) +
           "\" height=\"" + std::to_string(picture->second.Height) + "\" alt=\"The ad of " + Text(r.Name.str()) +
           "\"></a>";
  }
  out += "</td></tr>\n";
  // The comment's lines as the plain-text list gives them: up to the last
  // line that holds text.
  int last = 0;
  for (int k = 1; k <= store::kCommentLines; ++k)
    if (!board.Comment.Lines[static_cast<std::size_t>(k - 1)].empty()) last = k;
  if (last == 0) return;
  out += "<tr class=\"comment\"><td colspan=\"10\">";
  for (int k = 1; k <= last; ++k) {
    if (k > 1) out += "\n";
    out += Text(board.Comment.Lines[static_cast<std::size_t>(k - 1)].str());
  }
  out += "</td></tr>\n";
}

void Check(int rc) { platform::CheckIo(rc, "veldrix-list html"); }

void MakeDirIfMissing(const std::string& dir) {
  if (!platform::DirExists(dir)) Check(platform::MakeDir(dir));
}

}  // namespace

std::string HtmlEscape(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string PageHtml(const ListSnapshot& snapshot, std::int32_t today, const std::vector<PictureSize>& pictures) {
  std::map<std::uint32_t, PictureSize> byId;
  for (const PictureSize& p : pictures) byId[p.AdId] = p;
  std::string title = snapshot.BbsName.empty() ? "BBS list" : Text(snapshot.BbsName);
  std::string out;
  out.reserve(1024 + snapshot.Boards.size() * 900);
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n<p>" +
         std::to_string(snapshot.Boards.size()) + (snapshot.Boards.size() == 1 ? " board" : " boards") +
         ", listed on " + DayCell(today) +
         ". <span class=\"new\">new</span> marks a board added in the last 7 days.</p>\n"
         "<table>\n<thead><tr><th>BBS</th><th>SysOp</th><th>Phone</th><th>Location</th><th>Software</th>"
         "<th>Hours</th><th>Baud</th><th>Verified</th><th>Networks</th><th>Ad</th></tr></thead>\n<tbody>\n";
  for (const ListBoard& board : snapshot.Boards) BoardRows(out, board, today, byId);
  out += "</tbody>\n</table>\n</body>\n</html>\n";
  return out;
}

PageReport WritePage(const std::string& home, const ListSnapshot& snapshot, const std::string& outDir,
                     std::int32_t today, const std::function<void(int, int)>& progress) {
  PageReport report;
  std::string dir = outDir.empty() || outDir.back() == '/' ? outDir : outDir + "/";
  MakeDirIfMissing(dir);
  MakeDirIfMissing(dir + "ads");
  std::vector<std::uint32_t> ids;
  std::set<std::uint32_t> seen;
  for (const ListBoard& b : snapshot.Boards)
    if (b.Record.AdId != 0 && seen.insert(b.Record.AdId).second) ids.push_back(b.Record.AdId);
  std::vector<PictureSize> pictures;
  std::set<std::string> written;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (progress) progress(static_cast<int>(k), static_cast<int>(ids.size()));
    std::string source = store::AdFileName(home, ids[k]);
    std::string png, why;
    PictureSize size{ids[k]};
    if (!platform::FileExists(source)) {
      report.Problems.push_back("DATA/" + store::HexId(ids[k]) + ".DAT is missing");
    } else if (!RenderAdPng(source, png, why) || !PngSize(png, size.Width, size.Height)) {
      report.Problems.push_back("DATA/" + store::HexId(ids[k]) + ".DAT could not be rendered: " + why);
    } else {
      std::string name = store::HexId(ids[k]) + ".png";
      Check(platform::ReplaceFile(dir + "ads/" + name, png));
      written.insert(name);
      pictures.push_back(size);
      ++report.Pictures;
    }
  }
  if (progress) progress(static_cast<int>(ids.size()), static_cast<int>(ids.size()));
  Check(platform::ReplaceFile(dir + "index.html", PageHtml(snapshot, today, pictures)));
  // Pictures of ads no board names any more go after the page stopped
  // linking them.
  std::vector<std::string> names;
  if (platform::ListFiles(dir + "ads", names) == 0) {
    for (const std::string& name : names) {
      std::uint32_t id = 0;
      if (name.size() == 12 && name.compare(8, 4, ".png") == 0 && ParseHexId(name.substr(0, 8), id) &&
          !written.count(name))
        static_cast<void>(platform::FileDelete(dir + "ads/" + name));  // a stale picture left is no harm
    }
  }
  return report;
}

}  // namespace listtool
