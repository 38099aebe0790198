#include "door/term/prompts.h"

#include <cctype>

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/serial/port_layer.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/termination.h"

namespace term {
namespace {

const std::string kMarquee = "Paused...";

void DrawFrame(int frame) {
  const session::DoorConfig& config = session::TheConfig();
  for (char c : PausedFrame(frame)) {
    int colour = c == 'P' ? config.ColourUpper : (c == '.' ? config.ColourBarText : config.ColourLower);
    SetFore(colour);
    SendChar(static_cast<unsigned char>(c));
  }
}

// Holds the frame for about 90 ms; the status line (and with it the time
// limit) keeps running meanwhile. Each 10 ms wait is the time slice itself,
// which returns early when a key arrives.
void HoldFrame() {
  for (int i = 0; i < 9; ++i) {
    GiveTimeSlice();
    RedrawStatusLine();
    if (KeyWaiting()) break;
  }
}

// PgUp, PgDn and F1 do not end a pause: they belong to the list screen.
unsigned char PauseKey() {
  unsigned char key = GetKey();
  while (IsCallerOnlyKey(key)) key = GetKey();
  return key;
}

unsigned char AnimatedPause() {
  SetFore(session::TheConfig().ColourBracket);
  SendText("[" + std::string(8, ' ') + "]\x1b[9D");
  int frame = 0;
  unsigned char key = 0;
  do {
    while (!KeyWaiting()) {
      frame = frame == 9 ? 1 : frame + 1;
      DrawFrame(frame);
      HoldFrame();
      SendText("\x1b[8D");
    }
    key = GetKey();
  } while (IsCallerOnlyKey(key));
  SendText("\b");
  for (int i = 0; i < 10; ++i) SendChar(' ');
  return key;
}

unsigned char PlainPause() {
  SendText("[\xFAPaused\xFA]");
  unsigned char key = PauseKey();
  for (int i = 0; i < 10; ++i) SendText("\b \b");
  return key;
}

// The file read in blocks, byte by byte; a Ctrl-Z ends the text.
struct FileReader {
  platform::DosFile file;
  std::string block;
  size_t pos = 0;
  bool ended = false;

  bool AtEnd() {
    if (!ended && pos >= block.size()) Fill();
    return ended || block[pos] == 26;
  }
  unsigned char Next() { return AtEnd() ? 0 : static_cast<unsigned char>(block[pos++]); }

  void Fill() {
    block.resize(4096);
    size_t got = 0;
    platform::CheckIo(platform::FileRead(file, block.data(), block.size(), got), "ShowFile");
    block.resize(got);
    pos = 0;
    ended = got == 0;
  }
};

// The "More?" prompt; returns the key that ended it, upper-cased.
unsigned char MorePrompt() {
  unsigned char attr = platform::ConsoleAttr();
  SendText(
      "\x1b[0;1;36mMore? \x1b[30m[\x1b[37mY\x1b[30m/\x1b[37mn\x1b[30m/\x1b[37m=\x1b[30m] "
      "\x1b[0;36m");
  unsigned char key;
  for (;;) {
    key = static_cast<unsigned char>(std::toupper(GetKey()));
    if (key == kKeyRedraw || key == kKeyEnter || key == kKeyEscape || key == '=' || key == 'N' ||
        key == 'S' || key == 'Y')
      break;
  }
  SetColour(attr % 16, attr / 16);
  for (int i = 0; i < 14; ++i) SendText("\b \b");
  return key;
}

}  // namespace

std::string PausedFrame(int frame) {
  std::string shown;
  for (int i = 0; i < 8; ++i) shown.push_back(kMarquee[static_cast<size_t>((frame + 7 + i) % 9)]);
  return shown;
}

unsigned char PausePrompt() {
  return session::TheSession().GraphicsLevel >= 3 ? AnimatedPause() : PlainPause();
}

bool ShowFile(const std::string& path, bool clearFirst) {
  FileReader reader;
  if (platform::FileOpenText(reader.file, path) != 0) return false;
  const bool savedAnsi = TheOutput().LocalAnsi;
  SetLocalAnsi(true);
  if (clearFirst) {
    SetColour(7, 0);
    ClearScreen();
  }
  int line = 1;
  bool nonStop = false, stop = false;
  unsigned char last = 0;
  // A screen is shown no further than a text file is read: 10,000 lines, or
  // the bytes that many full lines take in a file without line ends (one of
  // NULs would otherwise stream for as long as it is).
  std::size_t lines = 0, bytes = 0;
  const std::size_t maxBytes = platform::kTextLinesMax * (platform::kTextLineLength + 2);
  for (;;) {
    if (last == 10) ++lines;
    if (lines >= platform::kTextLinesMax || bytes >= maxBytes) stop = true;
    if (stop || reader.AtEnd()) {
      platform::FileRelease(reader.file);
      SetLocalAnsi(savedAnsi);
      SetFore(7);
      return true;
    }
    if (last == 10) ++line;
    if (line == 24 && !nonStop) {
      unsigned char key = MorePrompt();
      line = 1;
      if (key == 'N' || key == kKeyEscape || key == 'S') stop = true;
      if (key == '=') nonStop = true;
    }
    last = reader.Next();
    ++bytes;
    // ANSI art has few line ends and so no More? prompt where a hang-up
    // would show: without this a 40 MB file streamed to its end first.
    if (!session::TheSession().LocalSession && !serial::PortCarrier()) CarrierLostExit();
    if (KeyWaiting()) {
      unsigned char key = GetKey();
      if (key == kKeyEscape || key == 's' || key == 'S') {
        platform::FileRelease(reader.file);
        serial::PortPurgeOutput();
        SetLocalAnsi(savedAnsi);
        return true;
      }
    }
    if (!stop) SendChar(last);
  }
}

}  // namespace term
