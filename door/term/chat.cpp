#include "door/term/chat.h"

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/multitasker.h"
#include "door/term/output.h"
#include "door/term/ticker.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace term {
namespace {

// The chat's own keys: Ctrl-R redraws both windows, Ctrl-W wipes the
// window of the side that pressed it.
constexpr unsigned char kChatRedraw = 18, kChatWipe = 23;

constexpr int kSysopFirstRow = 3;
constexpr int kCallerFirstRow = 14;
constexpr int kWindowRows = 9;
constexpr std::size_t kLineLimit = 80;

struct Side {
  ChatWindow& window;
  int firstRow;
  int colour;
  const char* prefix;
};



Side SysopSide() { return {TheChat().Sysop, kSysopFirstRow, 14, "S> "}; }
Side CallerSide() { return {TheChat().Caller, kCallerFirstRow, 10, "U> "}; }

std::string& CurrentLine(const Side& side) {
  return side.window.Lines[static_cast<std::size_t>(side.window.Row - side.firstRow)];
}

bool Logging() { return session::TheConfig().LogDisabled == 0; }

void LogLine(const std::string& text) {
  ChatState& chat = TheChat();
  if (!chat.LogOpen) return;
  std::string line = text + "\r\n";
  platform::CheckIo(platform::FileWrite(chat.Log, line.data(), line.size()), "SysopChat");
}

void OpenChatLog() {
  std::string path = platform::HomeDir() + "CHAT.LOG";
  ChatState& chat = TheChat();
  int rc = platform::FileOpen(chat.Log, path, platform::OpenMode::Append);
  if (rc != 0) rc = platform::FileCreate(chat.Log, path);
  platform::CheckIo(rc, "SysopChat");
  chat.LogOpen = true;
}

void CloseChatLog() {
  ChatState& chat = TheChat();
  if (!chat.LogOpen) return;
  chat.LogOpen = false;
  platform::CheckIo(platform::FileClose(chat.Log), "SysopChat");
}

// Each side's unfinished line, the sysop's first.
void LogCurrentLines() {
  for (const Side& side : {SysopSide(), CallerSide()})
    if (!CurrentLine(side).empty()) LogLine(side.prefix + CurrentLine(side));
}

void Place(const Side& side) {
  SetFore(side.colour);
  GotoXY(side.window.Column, side.window.Row);
}

void NewLine(const Side& side) {
  ChatWindow& w = side.window;
  if (Logging()) LogLine(side.prefix + CurrentLine(side));
  if (w.Row == side.firstRow + kWindowRows - 1) {
    // The last four lines move to the top and typing goes on below them.
    for (int i = 0; i < 4; ++i) w.Lines[i] = w.Lines[i + 5];
    for (int i = 4; i < kWindowRows; ++i) w.Lines[i].clear();
    GotoXY(1, side.firstRow);
    for (int i = 0; i < 4; ++i) SendText(w.Lines[i] + "\x1b[K\r\n");
    for (int i = 0; i < 5; ++i) SendText("\x1b[K\r\n");
    w.Row = side.firstRow + 4;
    w.Column = 1;
    GotoXY(1, w.Row);
  } else {
    ++w.Row;
    w.Column = 1;
    GotoXY(1, w.Row);
  }
}

bool IsBreak(char c) { return c == ' ' || c == '-' || c == '/' || c == '\\'; }

// A row holds at most 79 characters: when the 79th is typed, the word it
// belongs to moves to the next row (a single word filling the row keeps
// all but its last character), and the break character ends the row.
void Wrap(const Side& side) {
  std::string& line = CurrentLine(side);
  std::string word;
  while (!line.empty() && !IsBreak(line.back())) {
    word.insert(word.begin(), line.back());
    line.pop_back();
  }
  if (line.empty()) {
    line = word.substr(0, word.size() - 1);
    word = word.substr(word.size() - 1);
  }
  for (std::size_t i = 0; i < word.size(); ++i) SendText("\b \b");
  NewLine(side);
  CurrentLine(side) = word;
  SendText(word);
  side.window.Column = static_cast<int>(word.size()) + 1;
}

void Type(const Side& side, unsigned char c) {
  SendText(std::string(1, static_cast<char>(c)));
  ++side.window.Column;
  std::string& line = CurrentLine(side);
  if (line.size() < kLineLimit) line += static_cast<char>(c);
  if (platform::ConsoleWhereX() > 79) Wrap(side);
}

void Backspace(const Side& side) {
  ChatWindow& w = side.window;
  if (w.Column > 1) {
    SendText("\b \b");
    std::string& line = CurrentLine(side);
    if (!line.empty()) line.pop_back();
    --w.Column;
  } else if (w.Row > side.firstRow) {
    --w.Row;
    w.Column = static_cast<int>(CurrentLine(side).size()) + 1;
    GotoXY(w.Column, w.Row);
  }
}

void Wipe(const Side& side) {
  if (Logging()) LogCurrentLines();
  ChatWindow& w = side.window;
  for (std::string& line : w.Lines) line.clear();
  for (int row = side.firstRow; row < side.firstRow + kWindowRows; ++row) {
    GotoXY(1, row);
    ClearEol();
  }
  w.Column = 1;
  w.Row = side.firstRow;
  GotoXY(1, w.Row);
}

std::string Rule(int count) { return std::string(count > 0 ? count : 0, '\xC4'); }

void NameTag(const std::string& name) {
  SendText("\x1b[0;33m[ ");
  SendTinted(name);
  SendText("\x1b[0;33m ]");
}

void DrawChatScreen() {
  GotoXY(1, kSysopFirstRow);
  SetColour(14, 0);
  for (const std::string& line : TheChat().Sysop.Lines) SendLine(line + "\x1b[K");
  GotoXY(1, 12);
  const std::string sysop = session::TheConfig().SysopName.str();
  const std::string& caller = session::TheSession().UserName;
  SendShimmer(Rule(3));
  NameTag(sysop);
  SendShimmer(Rule(73 - static_cast<int>(sysop.size())));
  GotoRowStart(13);  // row 12 is full: no terminal of any width wraps for us
  SendShimmer(Rule(73 - static_cast<int>(caller.size())));
  NameTag(caller);
  SendShimmer(Rule(3));
  // Row 13 is full: a terminal that wraps late (xterm and its kin) would
  // take the next ESC[K for row 13 and erase its last column.
  GotoXY(1, kCallerFirstRow);
  SetFore(10);
  for (const std::string& line : TheChat().Caller.Lines) {
    SendText(line);
    ClearEol();
    SendLine("");
  }
  Place(TheChat().LastFromCaller ? CallerSide() : SysopSide());
}

void ShowFrame() {
  ShowHeader(store::TheStore().List.SearchMode);
  ShowRule();
}

}  // namespace

ChatState& TheChat() {
  static ChatState state;
  return state;
}

void ResetChat() { TheChat() = ChatState{}; }

void SetChatFrameHooks(FrameDrawnQuery drawn, FrameDrawnMark mark) {
  TheChat().FrameDrawn = drawn;
  TheChat().MarkFrameDrawn = mark;
}

void SysopChat() {
  const InputState& input = TheInput();
  if (Logging()) {
    OpenChatLog();
    session::WriteLog("SysOp broke in for chat (see CHAT.LOG for the juicy details).");
    LogLine("*** Chat log opened with " + session::TheSession().UserName + " at " +
            session::LogTime() + " on " + session::LogDate() + ".");
    LogLine("");
  }
  std::uint8_t tickerMode = input.TickerMode;
  SetTickerMode(kTickerChat);
  int x = platform::ConsoleWhereX(), y = platform::ConsoleWhereY();
  unsigned char attr = platform::ConsoleAttr();
  ClearExtended();

  ChatState& chat = TheChat();
  chat.Sysop = ChatWindow{{}, 1, kSysopFirstRow};
  chat.Caller = ChatWindow{{}, 1, kCallerFirstRow};
  chat.LastFromCaller = false;
  if (attr / 16 != 0) SetBack(0);
  if (chat.FrameDrawn == nullptr || !chat.FrameDrawn()) ShowFrame();
  Ticker();
  ClearEol();
  DrawChatScreen();

  unsigned char key;
  do {
    key = GetKey();
    bool fromCaller = input.FromRemote;
    Side side = fromCaller ? CallerSide() : SysopSide();
    if (fromCaller != chat.LastFromCaller || platform::ConsoleWhereY() != side.window.Row)
      Place(side);
    chat.LastFromCaller = fromCaller;
    if (key == kChatRedraw) {
      ClearScreen();
      ShowFrame();
      Ticker();
      DrawChatScreen();
    } else if (key == kChatWipe) {
      Wipe(side);
    } else if (key == kKeyBackspace || key == kKeyDelete) {
      // Many callers' terminals send DEL for their Backspace key.
      Backspace(side);
    } else if (key >= 32 && key <= 254) {
      Type(side, key);
    } else if (key == kKeyEnter) {
      NewLine(side);
    }
  } while (key != kKeyEscape);

  if (Logging()) {
    LogCurrentLines();
    LogLine("");
    LogLine("Chat session ended at " + session::LogTime() + " on " + session::LogDate() + ".");
    LogLine("");
    LogLine("");
    CloseChatLog();
    session::WriteLog("SysOp exited chat mode.");
  }
  if (chat.MarkFrameDrawn != nullptr) chat.MarkFrameDrawn();
  SetChatActive(false);
  Ticker();
  SetColour(attr % 16, attr / 16);
  GotoXY(x, y);
  SetTickerMode(tickerMode);
  TickerSoon();
}

}  // namespace term
