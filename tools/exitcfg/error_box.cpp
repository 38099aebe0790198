#include "tools/exitcfg/error_box.h"

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_wait.h"
#include "platform/speaker.h"

namespace exitcfg {

namespace {

constexpr int kLeft = 20, kTop = 10, kInnerWidth = 39;
constexpr unsigned char kBoxAttr = 0x4F;  // white on red

std::string Framed(char left, const std::string& middle, char right) {
  return std::string(1, left) + middle + std::string(1, right);
}

std::string Inside(const std::string& text) {
  std::string line = "  " + text;
  line.resize(kInnerWidth, ' ');
  return Framed('\xB3', line, '\xB3');
}

}  // namespace

void DrawErrorBox() {
  std::string title = "[ Error! ]";
  std::string top(kInnerWidth, '\xC4');
  top.replace((kInnerWidth - title.size()) / 2, title.size(), title);
  const std::string rows[] = {
      Framed('\xDA', top, '\xBF'),
      Inside(""),
      Inside("Unable to load VELDRIX.CFG!  Please"),
      Inside("delete it and run CONFIG.EXE again."),
      Inside(""),
      Framed('\xC0', std::string(kInnerWidth, '\xC4'), '\xD9'),
  };
  for (int i = 0; i < 6; ++i) platform::ConsolePutText(kLeft, kTop + i, rows[i], kBoxAttr);
}

void ShowErrorBox() {
  std::string saved = platform::ConsoleSaveImage();
  DrawErrorBox();
  platform::Sound(750);
  platform::SleepMs(70);
  platform::NoSound();
  if (platform::WaitLocalKey() == 0) platform::WaitLocalKey();  // both bytes of an extended key
  platform::ConsoleRestoreImage(saved);
  platform::ConsoleShowCursor(true);  // the normal cursor, as the program leaves
}

}  // namespace exitcfg
