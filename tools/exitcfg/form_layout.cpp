#include "tools/exitcfg/form_layout.h"

namespace exitcfg {

namespace {

constexpr unsigned char kTitle = 0x0E, kNotice = 0x07, kRule = 0x01, kLabel = 0x0A;
constexpr unsigned char kColon = 0x08;

CellImage Blank(int width, int height) {
  CellImage image;
  image.width = width;
  image.height = height;
  image.cells.assign(static_cast<std::size_t>(width * height), platform::ConsoleCell{' ', 0x07});
  return image;
}

void Put(CellImage& image, int x, int y, const std::string& text, unsigned char attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int cx = x + static_cast<int>(i);
    if (cx < 1 || cx > image.width || y < 1 || y > image.height) continue;
    image.cells[static_cast<std::size_t>((y - 1) * image.width + cx - 1)] = {
        static_cast<unsigned char>(text[i]), attr};
  }
}

void Centre(CellImage& image, int y, const std::string& text, unsigned char attr) {
  Put(image, (image.width - static_cast<int>(text.size())) / 2 + 1, y, text, attr);
}

// The shaded blocks at both sides of the title and help rows: dark to
// light towards the middle, in blue and light blue.
void SidePatterns(CellImage& image, int y) {
  const std::string left = "\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0";
  const std::string right(left.rbegin(), left.rend());
  unsigned char colour = (y % 2) ? 0x01 : 0x09;
  Put(image, 1, y, left, colour);
  Put(image, image.width - static_cast<int>(right.size()) + 1, y, right, colour);
}

}  // namespace

std::string FieldLabel(int field) {
  switch (field) {
    case 1: return "Veldrix Dir";
    case 2: return "Output Path";
    case 3: return "Selection Mode";
    default: return "Template File #" + std::to_string(field - 3);
  }
}

CellImage FormLayout() {
  CellImage image = Blank(platform::kConsoleCols, platform::kConsoleRows);
  for (int y : {1, 2, 3, 23, 24, 25}) SidePatterns(image, y);
  Centre(image, 1, "Alternating GOODBYE.ANS generator", kTitle);
  Centre(image, 2, "For Veldrix v0.04", kTitle);
  Centre(image, 3, "Arrows choose a field, Enter edits it, Esc saves", kNotice);
  for (int y : {5, 21}) Put(image, 1, y, std::string(platform::kConsoleCols, '\xC4'), kRule);
  for (int field = 1; field <= kFieldCount; ++field) {
    int y = kFirstFieldRow + field - 1;
    Put(image, kLabelColumn, y, FieldLabel(field), kLabel);
    Put(image, kValueColumn - 2, y, ":", kColon);
  }
  return image;
}

CellImage LabelColumnLayout() {
  CellImage image = Blank(kLabelWidth, kFieldCount);
  for (int field = 1; field <= kFieldCount; ++field) Put(image, 1, field, FieldLabel(field), kLabel);
  return image;
}

}  // namespace exitcfg
