#include "door/browser/logo_screen.h"

#include "door/browser/screen_areas.h"
#include "door/context/config.h"
#include "door/context/visit_file.h"
#include "door/term/output.h"
#include "door/term/prompts.h"
#include "platform/environment.h"

namespace browser {

namespace {

// VELDRIX in letters of five by five cells; each cell row becomes two
// screen rows, so the letters stand ten rows high.
const char* const kLetters[7][5] = {
    {"#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#####", "#....", "####.", "#....", "#####"},  // E
    {"#....", "#....", "#....", "#....", "#####"},  // L
    {"####.", "#...#", "#...#", "#...#", "####."},  // D
    {"####.", "#...#", "####.", "#..#.", "#...#"},  // R
    {"#####", "..#..", "..#..", "..#..", "#####"},  // I
    {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"},  // X
};
constexpr int kLetterGap = 2;
constexpr int kBannerCells = 7 * 5 + 6 * kLetterGap + 1;  // with the last shadow

constexpr int kBrightCyan = 11, kCyan = 3, kBlue = 1;

bool CellSet(int cellRow, int x) {
  if (x < 0) return false;
  const int letter = x / (5 + kLetterGap), inLetter = x % (5 + kLetterGap);
  if (letter >= 7 || inLetter >= 5) return false;
  return kLetters[letter][cellRow][inLetter] == '#';
}

void Trim(std::string& row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
}

}  // namespace

int BannerColour(char c) {
  switch (c) {
    case '\xDB':
    case '\xDC':
      return kBrightCyan;
    case '\xB2':
      return kCyan;
    default:
      return kBlue;
  }
}

std::vector<std::string> BannerRows() {
  std::vector<std::string> rows;
  for (int screenRow = 0; screenRow < 10; ++screenRow) {
    const int cellRow = screenRow / 2;
    const bool upper = screenRow % 2 == 0;
    std::string row;
    for (int x = 0; x < kBannerCells; ++x) {
      if (CellSet(cellRow, x)) {
        // The top of each letter is a half block, its body bright above
        // and shaded below.
        row += screenRow == 0 ? '\xDC' : (upper ? '\xDB' : '\xB2');
      } else if (CellSet(cellRow, x - 1) || (!upper && CellSet(cellRow, x))) {
        row += upper ? '\xB1' : '\xB0';  // the shadow to the right
      } else {
        row += ' ';
      }
    }
    Trim(row);
    rows.push_back(row);
  }
  // The closing row: the shadow the letters cast on the floor.
  std::string floor;
  for (int x = 0; x < kBannerCells; ++x) floor += CellSet(4, x) || CellSet(4, x - 1) ? '\xDF' : ' ';
  Trim(floor);
  rows.push_back(floor);
  return rows;
}

namespace {

// Each row in runs of one colour; blanks keep whatever colour is set.
void SendBannerRow(const std::string& row) {
  std::string run;
  for (char c : row) {
    if (c != ' ' && term::TheOutput().CurrentFore != BannerColour(c)) {
      term::SendText(run);
      run.clear();
      term::SetFore(BannerColour(c));
    }
    run += c;
  }
  term::SendText(run);
}

void DrawBanner() {
  const std::vector<std::string> rows = BannerRows();
  term::SendText("\x1b[3;16H");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      term::SendText("\r\n");
      term::CursorRight(15);
    }
    SendBannerRow(rows[i]);
  }
}

void DrawBuiltInLogo() {
  DrawBanner();
  term::GotoXY(26, 14);
  term::SendTinted("An Online BBS Listing Utility.");
  term::GotoXY(13, 16);
  term::SendTinted("Share the boards you know \xF9 every caller keeps the list fresh");
  term::GotoXY(26, 18);
  term::SendTinted("Version 0.04 Wide \xE1" "eta Release");
  term::SendText("\r\n\r\n");
  term::CursorRight(22);
  term::SendTinted("Press \"");
  term::SetFore(session::TheConfig().ColourDigit);
  term::SendText("?");
  term::SendTinted("\" For Help In The Main Menu.");
  term::SendText("\r\n\r\n");
}

}  // namespace

void LogoScreen() {
  term::SendColourReset();
  term::SendText("\x1b[2J\x1b[H");
  const std::string logo = platform::HomeDir() + "LOGO.ANS";
  if (!session::FileExists(logo) || !term::ShowFile(logo, true)) DrawBuiltInLogo();
  term::CursorRight(35);
  term::PausePrompt();
}

}  // namespace browser
