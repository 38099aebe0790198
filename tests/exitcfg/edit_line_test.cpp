#include "tools/exitcfg/edit_line.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/local_keyboard.h"

namespace {

using exitcfg::EditLine;

const std::string kAll(1, '\0');
const std::string kLeft("\0K", 2), kRight("\0M", 2), kHome("\0G", 2), kEnd("\0O", 2),
    kDel("\0S", 2);

struct EditCase {
  const char* name;
  std::string text;
  int width;
  std::string allowed;
  std::string keys;
  std::string expected;
  int result;
};

TEST(EditLine, KeysEditTheText) {
  const EditCase cases[] = {
      {"types at the end", "abc", 10, kAll, "d\r", "abcd", 13},
      {"inserts at the cursor", "abc", 10, kAll, kLeft + kLeft + "X\r", "aXbc", 13},
      {"home then type", "abc", 10, kAll, kHome + "Z\r", "Zabc", 13},
      {"end after home", "abc", 10, kAll, kHome + kEnd + "Z\r", "abcZ", 13},
      {"delete under the cursor", "abc", 10, kAll, kHome + kDel + "\r", "bc", 13},
      {"delete past the end does nothing", "abc", 10, kAll, kDel + "\r", "abc", 13},
      {"backspace", "abc", 10, kAll, "\b\r", "ab", 13},
      {"backspace at the first position", "abc", 10, kAll, kHome + "\b\r", "abc", 13},
      {"backspace in a full field takes the last character", "abcde", 5, kAll, "\b\b\r", "abc", 13},
      {"backspace on the last character takes it and the cursor stays", "abc", 10, kAll,
       kLeft + "\b" + "X\r", "abX", 13},
      {"backspace inside the text takes the one before the cursor", "abc", 10, kAll,
       kLeft + kLeft + "\b" + "X\r", "Xbc", 13},
      {"backspace on a lone character at the first position", "a", 10, kAll, kHome + "\b\r", "a", 13},
      {"typing into a full field pushes the end out", "abcde", 5, kAll, "X\r", "abcdX", 13},
      {"right stops one past the end", "ab", 5, kAll, kHome + kRight + kRight + kRight + "X\r", "abX", 13},
      {"too long a text is cut", "abcdefgh", 5, kAll, "\r", "abcde", 13},
      {"restricted characters are upper-cased", "", 5, "YN", "yx?n\r", "YN", 13},
      {"escape restores the text", "abc", 10, kAll, "zz\b\b\b\x1b", "abc", 27},
      {"other control keys are ignored", "ab", 10, kAll, std::string("\x01\t\x1f", 3) + "\r", "ab", 13},
      {"a keyboard that went away is escape", "ab", 10, kAll, "cd", "ab", 27},
  };
  for (const EditCase& c : cases) {
    platform::ConsoleReset();
    platform::LocalKeyboardReset();
    platform::LocalKeyboardPush(c.keys);
    platform::ConsoleGotoXY(24, 7);
    platform::ConsoleSetAttr(11);
    std::string text = c.text;
    EXPECT_EQ(EditLine(text, c.width, c.allowed), c.result) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

TEST(EditLine, LeavesTheFieldRedrawnOnBlackAndTheCursorHidden) {
  platform::ConsoleReset();
  platform::LocalKeyboardReset();
  platform::ConsoleGotoXY(24, 7);
  platform::ConsoleSetAttr(0x1B);
  platform::LocalKeyboardPush("\b\b\r");
  std::string text = "/bbs/veldrix";
  EditLine(text, 20, kAll);
  EXPECT_EQ(platform::ConsoleRowText(7).substr(23, 21), "/bbs/veldr           ");
  EXPECT_EQ(platform::ConsoleCellAt(24, 7).attr, 0x0B);
  EXPECT_EQ(platform::ConsoleCellAt(43, 7).attr, 0x0B);
  EXPECT_EQ(platform::ConsoleCellAt(44, 7).attr, 0x07);  // past the width: untouched
  EXPECT_FALSE(platform::TheConsole().cursorVisible);
}

}  // namespace
