#include "tools/exitcfg/crunched_image.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "tools/exitcfg/form_image.h"
#include "tools/exitcfg/form_layout.h"

namespace {

using namespace exitcfg;

// What an image drawn at (left, top) on a cleared screen shows there.
void ExpectDrawn(const CellImage& image, int left, int top) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      platform::ConsoleCell want = image.cells[static_cast<std::size_t>(y * image.width + x)];
      platform::ConsoleCell got = platform::ConsoleCellAt(left + x, top + y);
      ASSERT_EQ(got.ch, want.ch) << "column " << left + x << " row " << top + y;
      ASSERT_EQ(got.attr, want.attr) << "column " << left + x << " row " << top + y;
    }
}

TEST(CrunchedImage, DecodesEveryCode) {
  platform::ConsoleReset();
  // fg 14, bg 1, "Hi", 3 blanks, 5 x 0xDB, blink on, "!", next row, a
  // repeated control character.
  const std::string data = {14, 17, 'H', 'i', 25, 2, 26, 4, '\xDB', 27, '!', 24, 26, 1, 3};
  DrawCrunched(data, 5, 2);
  EXPECT_EQ(platform::ConsoleRowText(2).substr(4, 11), "Hi   \xDB\xDB\xDB\xDB\xDB!");
  EXPECT_EQ(platform::ConsoleCellAt(5, 2).attr, 0x1E);
  EXPECT_EQ(platform::ConsoleCellAt(15, 2).attr, 0x9E);
  EXPECT_EQ(platform::ConsoleCellAt(5, 3).ch, 3);
  EXPECT_EQ(platform::ConsoleCellAt(6, 3).ch, 3);
  EXPECT_EQ(platform::ConsoleCellAt(7, 3).ch, ' ');
}

TEST(CrunchedImage, EncodingRoundTrips) {
  CellImage image;
  image.width = 10;
  image.height = 3;
  const std::string text = "ab    \x01\x01zz" "XXXXXXXX.." "      q   ";
  for (std::size_t i = 0; i < text.size(); ++i)
    image.cells.push_back({static_cast<unsigned char>(text[i]),
                           static_cast<unsigned char>(i < 10 ? 0x1A : i < 20 ? 0x8C : 0x07)});
  for (bool trim : {false, true}) {
    platform::ConsoleReset();
    std::string data = CrunchImage(image, trim);
    EXPECT_LT(data.size(), text.size() + 6);
    DrawCrunched(data, 3, 4);
    ExpectDrawn(image, 3, 4);
  }
}

TEST(CrunchedImage, StoredFormImagesAreTheDrawnForm) {
  platform::ConsoleReset();
  DrawCrunched(FormImage(), 1, 1);
  ExpectDrawn(FormLayout(), 1, 1);
  platform::ConsoleReset();
  DrawCrunched(LabelColumnImage(), kLabelColumn, kFirstFieldRow);
  ExpectDrawn(LabelColumnLayout(), kLabelColumn, kFirstFieldRow);
  EXPECT_LT(FormImage().size(), 1200u);  // crunched, not a 4000-byte image
}

}  // namespace
