// html: the web page as a browser shows it (real headless Chromium: every
// board's name in the DOM, every ad picture loaded at its natural size) and
// as its text stands (escaping, the new mark, the files it leaves).
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/crc32.h"
#include "tests/list/list_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using listtest::Board;
using listtest::ListTest;

const std::string kAdRed = "\x1B[2J\x1B[1;31m\xDB\xDB RED BOARD \xDB\xDB\x1B[0m\r\n\x1B[44m  blue line  \x1B[0m\r\n";
const std::string kAdTall = [] {
  std::string ad;
  for (int row = 0; row < 30; ++row) ad += "\x1B[1;3" + std::to_string(row % 8) + "m" + std::string(79, '\xB1') + "\r\n";
  return ad;
}();

std::vector<Board> PageBoards() {
  return {{"<Ampersand & Co>", "555-1", {"Tags <b>stay</b> text", "", "\xB0\xB1\xB2 and \"quotes\""}, kAdRed, 10, 2},
          {"Harbour Lights", "555-2", {"quiet"}, kAdTall},
          {"Shared Ad BBS", "555-3", {}, kAdRed},
          {"No Ad \x81" "ber BBS", "555-4"}};
}

// The size a PNG file says in its header.
std::pair<int, int> PngSize(const std::string& png) {
  auto at = [&](std::size_t i) {
    return static_cast<int>(static_cast<unsigned char>(png[i]) << 24 | static_cast<unsigned char>(png[i + 1]) << 16 |
                            static_cast<unsigned char>(png[i + 2]) << 8 | static_cast<unsigned char>(png[i + 3]));
  };
  return png.size() >= 24 ? std::pair{at(16), at(20)} : std::pair{0, 0};
}

std::string Unescape(std::string text) {
  for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
    for (std::size_t p; (p = text.find(from)) != std::string::npos;) text.replace(p, std::string(from).size(), to);
  return text;
}

// The page opened in headless Chromium with a script appended that, once
// every picture has loaded, writes the names it finds and each picture's
// state into the DOM; the DOM as Chromium dumps it, those lines.
std::vector<std::string> BrowserFindings(const std::string& outDir) {
  std::string page = testsupport::ScratchDir().path();  // a name only
  std::string html;
  {
    std::FILE* f = std::fopen((outDir + "index.html").c_str(), "rb");
    char buffer[65536];
    for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) html.append(buffer, n);
    if (f) std::fclose(f);
  }
  const std::string script =
      "<script>window.addEventListener('load', function () {"
      "var out = [];"
      "document.querySelectorAll('.board-name').forEach(function (e) { out.push('name|' + e.textContent); });"
      "document.querySelectorAll('img').forEach(function (i) {"
      "  out.push('img|' + i.getAttribute('src') + '|' + i.complete + '|' + i.naturalWidth + 'x' + i.naturalHeight); });"
      "var pre = document.createElement('pre'); pre.id = 'veldrix-check'; pre.textContent = out.join('\\n');"
      "document.body.appendChild(pre); });</script>";
  html.insert(html.rfind("</body>"), script);
  std::FILE* f = std::fopen((outDir + "check.html").c_str(), "wb");
  std::fwrite(html.data(), 1, html.size(), f);
  std::fclose(f);
  testsupport::ScratchDir profile;
  std::string command = "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
                        "--disable-component-update --disable-sync --user-data-dir=" + profile.path() +
                        (::getuid() == 0 ? " --no-sandbox" : "") +
                        " --virtual-time-budget=5000 --dump-dom file://" + outDir + "check.html >" + outDir +
                        "dom.txt 2>" + outDir + "chromium.log";
  EXPECT_EQ(testsupport::RunShell(command), 0) << command;
  std::string dom;
  f = std::fopen((outDir + "dom.txt").c_str(), "rb");
  char buffer[65536];
  for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) dom.append(buffer, n);
  if (f) std::fclose(f);
  std::vector<std::string> lines;
  std::size_t start = dom.find("<pre id=\"veldrix-check\">");
  if (start == std::string::npos) {
    ADD_FAILURE() << "no findings in the dumped DOM:\n" << dom.substr(0, 2000);
    return lines;
  }
  start += std::string("<pre id=\"veldrix-check\">").size();
  std::string text = Unescape(dom.substr(start, dom.find("</pre>", start) - start));
  for (std::size_t p = 0; p <= text.size();) {
    std::size_t end = text.find('\n', p);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(p, end - p));
    p = end + 1;
  }
  return lines;
}

TEST_F(ListTest, TheWebPageShowsEveryBoardAndEveryAdPictureInABrowser) {
  WriteList(PageBoards());
  testsupport::ScratchDir web;
  ASSERT_EQ(Run({"html", web.path()}), 0) << out << err;
  EXPECT_NE(out.find("4 boards, 2 ad pictures"), std::string::npos) << out;

  std::vector<std::string> expected;
  for (const Board& b : PageBoards()) expected.push_back("name|" + listtool::FieldUtf8(store::ShortString<25>(b.name).str()));
  for (const Board& b : PageBoards()) {
    if (b.ad.empty()) continue;
    std::string file = "ads/" + store::HexId(platform::Crc32(b.ad)) + ".png";
    auto [w, h] = PngSize(web.Read(file));
    EXPECT_EQ(w, 640) << file;  // 80 columns of the 8-pixel font
    EXPECT_GE(h, 16) << file;
    expected.push_back("img|" + file + "|true|" + std::to_string(w) + "x" + std::to_string(h));
  }
  EXPECT_EQ(BrowserFindings(web.path()), expected);
  EXPECT_NE(PngSize(web.Read("ads/" + store::HexId(platform::Crc32(kAdTall)) + ".png")).second,
            PngSize(web.Read("ads/" + store::HexId(platform::Crc32(kAdRed)) + ".png")).second);
}

TEST_F(ListTest, TheWebPageEscapesEveryTextAndMarksNewBoards) {
  WriteList(PageBoards());
  testsupport::ScratchDir web;
  ASSERT_EQ(Run({"html", web.path()}), 0) << err;
  std::string page = web.Read("index.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">", 0), 0u);
  EXPECT_NE(page.find("<span class=\"board-name\">&lt;Ampersand &amp; Co&gt;</span><span class=\"new\""),
            std::string::npos);
  EXPECT_NE(page.find("Tags &lt;b&gt;stay&lt;/b&gt; text\n\n\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93 and &quot;quotes&quot;"),
            std::string::npos);
  EXPECT_NE(page.find("<span class=\"board-name\">No Ad \xC3\xBC" "ber BBS</span></td>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  // Only the board added two days ago carries the mark.
  std::size_t marks = 0;
  for (std::size_t p = 0; (p = page.find("<span class=\"new\" title", p)) != std::string::npos; ++p) ++marks;
  EXPECT_EQ(marks, 1u);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(web.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ListTest, AMissingAdIsNamedTheRestIsPublishedAndOldPicturesGo) {
  WriteList(PageBoards());
  testsupport::ScratchDir web;
  ASSERT_EQ(Run({"html", web.path()}), 0) << err;
  const std::string tall = "ads/" + store::HexId(platform::Crc32(kAdTall)) + ".png";
  ASSERT_TRUE(web.Exists(tall));
  std::remove((home / ("DATA/" + store::HexId(platform::Crc32(kAdTall)) + ".DAT")).c_str());
  EXPECT_EQ(Run({"html", web.path()}), 1);
  EXPECT_NE(err.find(".DAT is missing"), std::string::npos) << err;
  EXPECT_NE(out.find("4 boards, 1 ad picture."), std::string::npos) << out;
  EXPECT_FALSE(web.Exists(tall));  // its picture went with it
  EXPECT_NE(web.Read("index.html").find("Harbour Lights"), std::string::npos);
}

TEST_F(ListTest, ATerminalSeesTheProgressThroughTheAds) {
  WriteList(PageBoards());
  testsupport::ScratchDir web;
  listtool::ListIo io;
  io.Out = [this](const std::string& text) { out += text; };
  io.Err = [this](const std::string& text) { err += text; };
  io.Terminal = true;
  ASSERT_EQ(listtool::RunListTool({"veldrix-list", "html", web.path(), "--home", home.path()}, io), 0);
  EXPECT_EQ(err, "\rRendering ads: 0 of 2\rRendering ads: 1 of 2\rRendering ads: 2 of 2\n");
}

}  // namespace
