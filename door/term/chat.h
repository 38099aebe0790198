// The sysop's chat: the caller's screen splits into the sysop's window
// (rows 3-11) and the caller's (rows 14-22); both sides type at once, with
// word wrap and a four-line scroll, until either presses ESC. Unless the
// log is disabled the conversation goes to CHAT.LOG in the home directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos_file.h"

namespace term {

// Whether rows 1, 2 and 23 are on the caller's screen belongs to the list
// browser, which registers how to ask and how to tell it.
using FrameDrawnQuery = bool (*)();
using FrameDrawnMark = void (*)();

struct ChatWindow {
  bool operator==(const ChatWindow&) const = default;
  std::array<std::string, 9> Lines{};
  int Column = 1;
  int Row = 0;  // screen row
};

struct ChatState {
  bool operator==(const ChatState&) const = default;
  ChatWindow Sysop, Caller;
  bool LastFromCaller = false;  // the side of the previous key
  FrameDrawnQuery FrameDrawn = nullptr;
  FrameDrawnMark MarkFrameDrawn = nullptr;
  platform::DosFile Log;  // CHAT.LOG while a logged chat runs
  bool LogOpen = false;
};

ChatState& TheChat();
void ResetChat();

void SetChatFrameHooks(FrameDrawnQuery drawn, FrameDrawnMark mark);

// Runs the chat until ESC; the caller of it sets and clears ChatActive's
// meaning through the ticker (the dispatcher sets it, the chat clears it).
void SysopChat();

}  // namespace term
