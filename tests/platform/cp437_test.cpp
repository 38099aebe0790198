#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    char32_t u = platform::Cp437ToUnicode(static_cast<unsigned char>(b));
    EXPECT_TRUE(seen.insert(u).second) << "byte " << b;
    if (b >= 32) {
      EXPECT_EQ(platform::UnicodeToCp437(u), b) << "byte " << b;
    }
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  } cases[] = {{0x01, U'\u263A'}, {0x41, U'A'},      {0x82, U'\u00E9'}, {0xB0, U'\u2591'},
               {0xC4, U'\u2500'}, {0xDB, U'\u2588'}, {0xF9, U'\u2219'}, {0xFE, U'\u25A0'}};
  for (const Case& c : cases) EXPECT_EQ(platform::Cp437ToUnicode(c.byte), c.glyph);
}

TEST(Cp437, TerminalTextKeepsControlsAndShowsGraphics) {
  EXPECT_EQ(platform::Cp437ToUtf8("\xC4\xC4\r\n\x1b[0m"), "\u2500\u2500\r\n\x1b[0m");
  EXPECT_EQ(platform::Cp437GlyphsToUtf8("\x03"), "\u2665");
  EXPECT_EQ(platform::Utf8ToCp437("caf\u00E9 \u2591"), "caf\x82 \xB0");
  EXPECT_EQ(platform::Utf8ToCp437("\xff"), "\xff");  // not UTF-8: byte for byte
}

}  // namespace
