#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/local_keyboard.h"

namespace {

using platform::KeyDecoder;

std::string Decode(const std::string& bytes, bool timeout = true) {
  KeyDecoder d;
  platform::DecoderFeedText(d, bytes);
  if (timeout) platform::DecoderTimeout(d);
  return std::string(d.keys.begin(), d.keys.end());
}

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyDecoder, TurnsTerminalSequencesIntoDosKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"plain letters", "ab", "ab"},
      {"enter", "\r", "\r"},
      {"backspace key", "\x7f", "\b"},
      {"ctrl-h", "\b", "\b"},
      {"up", "\x1b[A", Ext(72)},
      {"down", "\x1b[B", Ext(80)},
      {"right", "\x1b[C", Ext(77)},
      {"left", "\x1b[D", Ext(75)},
      {"up, application mode", "\x1bOA", Ext(72)},
      {"ctrl-up", "\x1b[1;5A", Ext(72)},
      {"home", "\x1b[H", Ext(71)},
      {"home, vt", "\x1b[1~", Ext(71)},
      {"home, rxvt", "\x1b[7~", Ext(71)},
      {"end", "\x1b[F", Ext(79)},
      {"end, vt", "\x1b[4~", Ext(79)},
      {"insert", "\x1b[2~", Ext(82)},
      {"delete", "\x1b[3~", Ext(83)},
      {"page up", "\x1b[5~", Ext(73)},
      {"page down", "\x1b[6~", Ext(81)},
      {"F1", "\x1bOP", Ext(59)},
      {"F4", "\x1bOS", Ext(62)},
      {"F1, vt", "\x1b[11~", Ext(59)},
      {"F1, linux console", "\x1b[[A", Ext(59)},
      {"F5, linux console", "\x1b[[E", Ext(63)},
      {"F5", "\x1b[15~", Ext(63)},
      {"F6", "\x1b[17~", Ext(64)},
      {"F10", "\x1b[21~", Ext(68)},
      {"alt-c", "\x1b" "c", Ext(46)},
      {"alt-J upper case", "\x1bJ", Ext(36)},
      {"alt-t", "\x1bt", Ext(20)},
      {"alt-=", "\x1b=", Ext(131)},
      {"alt-1", "\x1b" "1", Ext(120)},
      {"lone escape", "\x1b", "\x1b"},
      {"two escapes", "\x1b\x1b", "\x1b\x1b"},
      {"escape then a non-alt key", "\x1b;", "\x1b;"},
      {"unknown sequence dropped", "\x1b[99~x", "x"},
      {"keys around a sequence", "a\x1b[Bb", "a" + Ext(80) + "b"},
      {"utf-8 e-acute as cp437", "\xc3\xa9", "\x82"},
      {"utf-8 block as cp437", "\xe2\x96\x91", "\xb0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceBeforeDeciding) {
  KeyDecoder d;
  platform::DecoderFeed(d, 0x1b);
  platform::DecoderFeed(d, '[');
  EXPECT_TRUE(d.keys.empty());
  EXPECT_TRUE(platform::DecoderHasPending(d));
  platform::DecoderFeed(d, 'A');
  EXPECT_EQ(std::string(d.keys.begin(), d.keys.end()), Ext(72));
  EXPECT_FALSE(platform::DecoderHasPending(d));
}

TEST(LocalKeyboard, PeeksWithoutTakingAndReadsExtendedKeysInTwoParts) {
  platform::LocalKeyboardReset();
  EXPECT_FALSE(platform::LocalKeyPressed());
  platform::LocalKeyboardPushTerminal("\x1b[5~q");
  EXPECT_TRUE(platform::LocalKeyPressed());
  EXPECT_TRUE(platform::LocalKeyPressed());  // peeking takes nothing
  EXPECT_EQ(platform::LocalReadKey(), 0);
  EXPECT_EQ(platform::LocalReadKey(), 73);
  EXPECT_EQ(platform::LocalReadKey(), 'q');
  EXPECT_FALSE(platform::LocalKeyPressed());
  EXPECT_EQ(platform::LocalReadKey(), 0);
}

TEST(AltScanCode, FollowsThePcKeyboardRows) {
  EXPECT_EQ(platform::AltScanCode('q'), 16);
  EXPECT_EQ(platform::AltScanCode('a'), 30);
  EXPECT_EQ(platform::AltScanCode('z'), 44);
  EXPECT_EQ(platform::AltScanCode('m'), 50);
  EXPECT_EQ(platform::AltScanCode('0'), 129);
  EXPECT_EQ(platform::AltScanCode(';'), 0);
}

}  // namespace
