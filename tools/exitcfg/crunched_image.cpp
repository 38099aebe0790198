#include "tools/exitcfg/crunched_image.h"

namespace exitcfg {

namespace {

constexpr unsigned char kNextRow = 24, kBlanks = 25, kRepeat = 26, kBlink = 27;
constexpr unsigned char kClearAttr = 0x07;

bool IsClearBlank(const platform::ConsoleCell& cell) {
  return cell.ch == ' ' && cell.attr == kClearAttr;
}

struct Pen {
  int fore = 7, back = 0;
  bool blink = false;
};

void SetPen(std::string& out, Pen& pen, unsigned char attr) {
  int fore = attr & 0x0F, back = (attr >> 4) & 0x07;
  bool blink = (attr & 0x80) != 0;
  if (fore != pen.fore) out += static_cast<char>(fore);
  if (back != pen.back) out += static_cast<char>(16 + back);
  if (blink != pen.blink) out += static_cast<char>(kBlink);
  pen = {fore, back, blink};
}

}  // namespace

std::string CrunchImage(const CellImage& image, bool trimRows) {
  std::string out;
  Pen pen;
  for (int y = 0; y < image.height; ++y) {
    const platform::ConsoleCell* row = &image.cells[static_cast<std::size_t>(y * image.width)];
    int end = image.width;
    while (trimRows && end > 0 && IsClearBlank(row[end - 1])) --end;
    for (int x = 0; x < end;) {
      const platform::ConsoleCell cell = row[x];
      int run = 1;
      while (x + run < end && run < 256 && row[x + run].ch == cell.ch &&
             row[x + run].attr == cell.attr)
        ++run;
      SetPen(out, pen, cell.attr);
      if (cell.ch == ' ' && run >= 2) {
        out += static_cast<char>(kBlanks);
        out += static_cast<char>(run - 1);
      } else if (run >= 4 || cell.ch < 32) {
        out += static_cast<char>(kRepeat);
        out += static_cast<char>(run - 1);
        out += static_cast<char>(cell.ch);
      } else {
        out.append(static_cast<std::size_t>(run), static_cast<char>(cell.ch));
      }
      x += run;
    }
    if (y + 1 < image.height) out += static_cast<char>(kNextRow);
  }
  return out;
}

void DrawCrunched(std::string_view data, int left, int top) {
  unsigned char attr = kClearAttr;
  int x = left, y = top, row = 0;
  auto put = [&](unsigned char ch, int count) {
    for (int i = 0; i < count; ++i) {
      platform::ConsolePutCell(x, y, ch, attr);
      // Video memory runs on into the next row.
      if (++x > platform::kConsoleCols) {
        x = 1;
        ++y;
      }
    }
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    unsigned char code = static_cast<unsigned char>(data[i]);
    if (code < 16) {
      attr = static_cast<unsigned char>((attr & 0xF0) | code);
    } else if (code < 24) {
      attr = static_cast<unsigned char>((attr & 0x8F) | ((code - 16) << 4));
    } else if (code == kNextRow) {
      x = left;
      y = top + ++row;
    } else if (code == kBlanks) {
      if (++i < data.size()) put(' ', static_cast<unsigned char>(data[i]) + 1);
    } else if (code == kRepeat) {
      if (i + 2 < data.size()) {
        int count = static_cast<unsigned char>(data[i + 1]) + 1;
        put(static_cast<unsigned char>(data[i + 2]), count);
      }
      i += 2;
    } else if (code == kBlink) {
      attr ^= 0x80;
    } else if (code >= 32) {
      put(code, 1);
    }
  }
}

}  // namespace exitcfg
