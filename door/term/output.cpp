#include "door/term/output.h"

#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/serial/port_layer.h"
#include "door/term/input.h"
#include "door/term/local_screen.h"
#include "platform/console.h"
#include "platform/random.h"

namespace term {
namespace {

constexpr int kAnsiFore[8] = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr int kAnsiBack[8] = {40, 44, 42, 46, 41, 45, 43, 47};

bool Ansi() { return session::TheSession().GraphicsLevel >= 3; }

std::string_view Cut(std::string_view s) { return s.size() > 255 ? s.substr(0, 255) : s; }

// N = 0, B = 1, L = 2, BL = 3, X = 4.
int ColourClass(int colour) { return colour >= 32 ? 4 : colour / 8; }

// The attribute prefix from the current colour class to the new one.
const char* Prefix(int colour, int current) {
  static const char* const kTable[4][5] = {
      {"", "0;", "0;", "0;", ""},
      {"1;", "", "0;1;", "0;1;", ""},
      {"5;", "0;5;", "", "0;5;", ""},
      {"1;5;", "5;", "1;", "", ""},
  };
  return kTable[ColourClass(colour)][ColourClass(current)];
}

bool ResetsAttributes(const std::string& prefix) { return prefix.rfind("0;", 0) == 0; }

std::string Sgr(const std::string& body) { return "\x1b[" + body + "m"; }

// The console model is written whether or not the sysop's screen shows it
// (/V only leaves the presenter out): the door reads positions back from
// it, and a model that skipped the text lost track of CR LF and counted
// escape sequences as characters.
void LocalText(std::string_view s, bool newLine) {
  OutputState& out = TheOutput();
  if (out.LocalAnsi) {
    InterpretText(s, out.CurrentFore, out.CurrentBack);
    if (newLine) InterpretText("\r\n", out.CurrentFore, out.CurrentBack);
    out.LocalFore = out.CurrentFore;
    out.LocalBack = out.CurrentBack;
  } else {
    platform::ConsoleWriteText(s);
    if (newLine) platform::ConsoleWriteText("\r\n");
  }
}

int TintColour(unsigned char c, int current) {
  const session::DoorConfig& config = session::TheConfig();
  if (c >= 'a' && c <= 'z') return config.ColourLower;
  if (c >= 'A' && c <= 'Z') return config.ColourUpper;
  if (c >= '0' && c <= '9') return config.ColourDigit;
  if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
      (c >= 0x7B && c <= 0x7E))
    return config.ColourPunct;
  if (c == 0x20 || c == 0xFF) return current;
  return config.ColourOther;
}

const std::string kRule(80, static_cast<char>(0xC4));

}  // namespace

OutputState& TheOutput() {
  static OutputState state;
  return state;
}

void ResetOutput() { TheOutput() = OutputState{}; }

void SendRemote(std::string_view s) {
  if (!serial::PortCarrier()) CarrierLostExit();
  for (unsigned char c : Cut(s)) serial::PortSend(c);
}

void SendText(std::string_view s) {
  s = Cut(s);
  SendRemote(s);
  LocalText(s, false);
}

void SendLine(std::string_view s) {
  s = Cut(s);
  SendRemote(std::string(s) + "\r\n");
  LocalText(s, true);
}

void SendChar(unsigned char c) {
  OutputState& out = TheOutput();
  serial::PortSend(c);
  if (out.LocalAnsi) {
    InterpretChar(c, out.CurrentFore, out.CurrentBack);
    out.LocalFore = out.CurrentFore;
    out.LocalBack = out.CurrentBack;
  } else {
    platform::ConsoleWriteChar(c);
  }
}

std::string ForeSequence(int c, int currentFore, int currentBack) {
  if (c > 31 || c == currentFore) return "";
  if (c == 7 && currentBack == 0) return Sgr("0");
  std::string prefix = Prefix(c, currentFore);
  std::string body = prefix + std::to_string(kAnsiFore[c % 8]);
  if (ResetsAttributes(prefix) && currentBack != 0) body += ";" + std::to_string(kAnsiBack[currentBack % 8]);
  return Sgr(body);
}

std::string ColourSequence(int f, int b, int currentFore, int currentBack) {
  if (f > 31 || b > 7) return "";
  if (f == currentFore && b == currentBack) return "";
  if (f == currentFore) return currentFore == 7 && b == 0 ? Sgr("0") : Sgr(std::to_string(kAnsiBack[b]));
  if (b == currentBack) return ForeSequence(f, currentFore, currentBack);
  if (f == 7 && b == 0) return Sgr("0");
  std::string prefix = Prefix(f, currentFore);
  std::string body = prefix + std::to_string(kAnsiFore[f % 8]);
  if (!(ResetsAttributes(prefix) && b == 0)) body += ";" + std::to_string(kAnsiBack[b]);
  return Sgr(body);
}

void SetFore(int c) {
  OutputState& out = TheOutput();
  if (c < 0 || c > 31 || c == out.CurrentFore) return;
  platform::ConsoleTextColor(c);
  SendRemote(ForeSequence(c, out.CurrentFore, out.CurrentBack));
  out.CurrentFore = static_cast<std::uint8_t>(c);
  out.LocalFore = static_cast<std::uint16_t>(c);
}

void SetBack(int b) {
  OutputState& out = TheOutput();
  if (b < 0 || b > 7 || b == out.CurrentBack) return;
  platform::ConsoleTextBackground(b);
  // Only the background code: bold and blink stay as they are, and so does
  // a foreground the local interpreter left outside 0-31.
  std::string sequence = out.CurrentFore == 7 && b == 0 ? Sgr("0") : Sgr(std::to_string(kAnsiBack[b]));
  out.CurrentBack = static_cast<std::uint8_t>(b);
  out.LocalBack = static_cast<std::uint16_t>(b);
  SendRemote(sequence);
}

void SetColour(int f, int b) {
  OutputState& out = TheOutput();
  if (f < 0 || b < 0 || f > 31 || b > 7) return;
  if (f == out.CurrentFore && b == out.CurrentBack) return;
  if (f == out.CurrentFore) return SetBack(b);
  if (b == out.CurrentBack) return SetFore(f);
  platform::ConsoleTextColor(f);
  platform::ConsoleTextBackground(b);
  SendRemote(ColourSequence(f, b, out.CurrentFore, out.CurrentBack));
  out.CurrentFore = static_cast<std::uint8_t>(f);
  out.CurrentBack = static_cast<std::uint8_t>(b);
  out.LocalFore = static_cast<std::uint16_t>(f);
  out.LocalBack = static_cast<std::uint16_t>(b);
}

void SetLocalFore(int colour) {
  platform::ConsoleTextColor(colour);
  TheOutput().LocalFore = static_cast<std::uint16_t>(colour);
}

void SetLocalBack(int colour) {
  platform::ConsoleTextBackground(colour);
  TheOutput().LocalBack = static_cast<std::uint16_t>(colour);
}

void SendColourReset() {
  SendText("\x1b[0m");
  AssumeDefaultColours();
}

void AssumeDefaultColours() {
  OutputState& out = TheOutput();
  out.CurrentFore = 7;
  out.CurrentBack = 0;
}

void SetLocalAnsi(bool on) { TheOutput().LocalAnsi = on; }

void ShowLocalOnly(const std::string& text) {
  OutputState& out = TheOutput();
  std::uint8_t fore = static_cast<std::uint8_t>(out.LocalFore);
  std::uint8_t back = static_cast<std::uint8_t>(out.LocalBack);
  InterpretText(text, fore, back);
  out.LocalFore = fore;
  out.LocalBack = back;
}

void GotoXY(int x, int y) {
  platform::ConsoleGotoXY(x, y);
  SendRemote("\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "f");
}

void GotoRowStart(int y) {
  platform::ConsoleGotoXY(1, y);
  SendRemote("\x1b[" + std::to_string(y) + "H");
}

// ESC[2J alone homes the cursor only on ANSI-BBS terminals (SyncTERM,
// NetRunner); xterm-class terminals keep it where it was, and the next
// line would land at the bottom of the cleared screen.
void ClearScreen() {
  SendRemote("\x1b[2J\x1b[H");
  platform::ConsoleClrScr();
}

void ClearEol() {
  SendRemote("\x1b[K");
  platform::ConsoleClrEol();
}

void CursorRight(int n) {
  if (Ansi()) {
    SendText("\x1b[" + std::to_string(n) + "C");
  } else {
    for (int i = 0; i < n; ++i) SendText(" ");
  }
}

void CursorLeft(int n) {
  if (Ansi()) {
    SendText("\x1b[" + std::to_string(n) + "D");
  } else {
    for (int i = 0; i < n; ++i) SendChar(8);
  }
}

void SendTinted(std::string_view s) {
  if (!Ansi()) return SendText(s);
  OutputState& out = TheOutput();
  if (out.CurrentBack != 0) SetBack(0);
  for (unsigned char c : Cut(s)) {
    int colour = TintColour(c, out.CurrentFore);
    if (colour != out.CurrentFore) SetFore(colour);
    SendChar(c);
  }
}

void SendShimmer(std::string_view s) {
  OutputState& out = TheOutput();
  const int shimmer = session::TheConfig().ColourShimmer;
  SetFore(shimmer);
  out.CurrentFore = static_cast<std::uint8_t>(shimmer);
  if (out.CurrentBack != 0) SetBack(0);
  const bool threeTones = session::TheConfig().ShimmerStyle != 0;
  for (char c : Cut(s)) {
    if (c != ' ' && platform::Random(4) != 0) {
      if (threeTones) {
        int r = platform::Random(5);
        int colour = r <= 1 ? shimmer + 8 : (r <= 3 ? shimmer : 8);
        if (colour != out.CurrentFore) SetFore(colour);
      } else if (platform::Random(2) == 0) {
        if (out.CurrentFore == shimmer + 8) {
          SetFore(shimmer);
        } else {
          SetFore(shimmer + 8);
        }
      }
    }
    SendText(std::string_view(&c, 1));
  }
}

void ShowHeader(bool searchMode) {
  ClearScreen();
  if (searchMode) {
    CursorRight(22);
    SendTinted("SEARCH MODE - Press [ESC] to return.\r\n");
  } else {
    SendTinted(std::string(" ") + kTitleText + "\r\n");
  }
  SendShimmer(kRule);
}

void ShowTitleLine() {
  GotoXY(2, 1);
  SendTinted(kTitleText);
}

void ShowRule() {
  GotoXY(1, 23);
  SendShimmer(kRule);
}

bool ReadRemoteKey(unsigned char& c) {
  if (!serial::PortByteWaiting()) return false;
  c = serial::PortReceive();
  return true;
}

bool PortAcquire() {
  const session::DoorSession& caller = session::TheSession();
  std::int32_t locked = session::TheConfig().LockedBaud;
  serial::PortInit(caller.ComPort);
  serial::PortSetSpeed(locked != 0 ? locked : caller.Baud);
  TheOutput().PortOpen = true;
  return serial::PortReady();
}

void PortRelease() {
  OutputState& out = TheOutput();
  if (!out.PortOpen) return;
  out.PortOpen = false;
  serial::PortDrain();
  serial::PortCloseAll();
}

void PurgeSerial() {
  serial::PortPurge();
  // A caller's byte held back behind a local key is input waiting too.
  DropHeldRemote();
}

void TerminalExitHook() {
  OutputState& out = TheOutput();
  if (out.PortOpen) {
    serial::PortDrain();
    if (session::TheConfig().FossilNoInit == 0) serial::PortClose(session::TheSession().ComPort);
    out.PortOpen = false;
  }
  NormalCursor();
}

}  // namespace term
