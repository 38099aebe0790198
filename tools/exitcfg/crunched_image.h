// Screen images in TheDraw's crunched format: codes 0-15 set the
// foreground, 16-23 the background, 24 goes to the start of the next row,
// 25 n writes n + 1 blanks, 26 n c writes n + 1 times the character c,
// 27 toggles blinking; every code from 32 up is a character in the current
// colours.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace exitcfg {

// A rectangle of cells, row by row.
struct CellImage {
  int width = 0, height = 0;
  std::vector<platform::ConsoleCell> cells;
};

// The crunched bytes of an image. With `trimRows`, blanks in colour 7 on 0
// at the end of a row are left out, for an image drawn on a screen cleared
// in that colour; an image drawn over other text keeps them.
std::string CrunchImage(const CellImage& image, bool trimRows);

// Draws crunched bytes straight into the console's cells (video memory)
// with the image's top left corner at column `left`, row `top`.
void DrawCrunched(std::string_view data, int left, int top);

}  // namespace exitcfg
