#include "door/term/local_screen.h"

#include "platform/console.h"

namespace term {
namespace {

constexpr int kNormalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBrightColour[8] = {8, 12, 10, 14, 9, 13, 11, 15};

// Per-sequence flags of one colour or erase sequence.
struct SgrFlags {
  bool reset = false, changed = false, foreGiven = false;
  bool foreApplied = false, backApplied = false;
};

void ConsoleFore(std::uint8_t interpFore) {
  // The console takes Turbo Pascal colours: 16 and up blink.
  platform::ConsoleTextColor((interpFore & 15) + ((interpFore & 128) ? 16 : 0));
}

void SetInterpFore(int colour) {
  TheInterpreter().InterpFore = static_cast<std::uint8_t>(colour);
  ConsoleFore(TheInterpreter().InterpFore);
}

void SetInterpBack(int colour) {
  TheInterpreter().InterpBack = static_cast<std::uint8_t>(colour);
  platform::ConsoleTextBackground(colour);
}

bool IsDigit(const std::string& text, size_t pos) {
  return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

// The parameter at pos (0-based; 1 is the first after "["): one or two
// digits. Returns -1 when missing; digits tells how many were read.
int ParameterAt(const std::string& text, size_t pos, int& digits) {
  digits = 0;
  if (!IsDigit(text, pos)) return -1;
  int value = text[pos] - '0';
  digits = 1;
  if (IsDigit(text, pos + 1)) {
    value = value * 10 + (text[pos + 1] - '0');
    digits = 2;
  }
  return value;
}

int CountAt(const std::string& text, size_t pos) {
  int digits;
  int value = ParameterAt(text, pos, digits);
  return value < 0 ? 1 : value;
}

void ApplyColourValue(int v, SgrFlags& flags) {
  InterpreterState& s = TheInterpreter();
  if (v == 0) {
    flags.reset = flags.changed = true;
    s.Bold = s.Blink = false;
  } else if (v == 1) {
    s.Bold = true;
  } else if (v == 2) {
    platform::ConsoleClrScr();
    flags.changed = true;
  } else if (v == 5) {
    s.Blink = true;
    flags.changed = true;
  } else if (v >= 30 && v <= 37) {
    flags.changed = flags.foreGiven = true;
    s.LastColourIndex = v - 30;
    int colour = s.Bold ? kBrightColour[s.LastColourIndex] : kNormalColour[s.LastColourIndex];
    SetInterpFore(colour + (s.Blink ? 128 : 0));
    flags.foreApplied = true;
  } else if (v >= 40 && v <= 47) {
    flags.changed = true;
    SetInterpBack(kNormalColour[v - 40]);
    flags.backApplied = true;
  }
}

void CarryOutColour(std::uint8_t& fore, std::uint8_t& back) {
  InterpreterState& s = TheInterpreter();
  const std::string& text = s.EscText;
  SgrFlags flags;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    int digits;
    int value = ParameterAt(text, i, digits);
    if (value >= 0) {
      ApplyColourValue(value, flags);
      i += static_cast<size_t>(digits);
    }
  }
  int bright = kBrightColour[s.LastColourIndex];
  int normal = kNormalColour[s.LastColourIndex];
  if (flags.reset) {
    if (!flags.foreApplied && !flags.backApplied) {
      s.LastColourIndex = 7;
      SetInterpFore(7);
      SetInterpBack(0);
    } else if (!flags.foreApplied) {
      s.LastColourIndex = 7;
      SetInterpFore(7);
    }
    bright = kBrightColour[s.LastColourIndex];
    normal = kNormalColour[s.LastColourIndex];
    if (!flags.foreApplied) {
      if (s.Bold && s.Blink) SetInterpFore(bright + 128);
      else if (s.Bold) SetInterpFore(bright);
      else if (s.Blink) SetInterpFore(normal + 128);
    }
    if (flags.foreApplied && !flags.backApplied) SetInterpBack(0);
  }
  // A bare ESC[1m, or a sequence that changed nothing, shows the bright
  // form of the last colour, as the terminals of the day did.
  if (!flags.changed) SetInterpFore(bright);
  if (s.Bold && !flags.foreGiven) SetInterpFore(bright);
  if (s.Blink && s.Bold) SetInterpFore(bright + 128);
  else if (s.Blink) SetInterpFore(normal + 128);
  fore = s.InterpFore;
  back = s.InterpBack;
}

void CarryOutCursor(char final) {
  const std::string& text = TheInterpreter().EscText;
  int x = platform::ConsoleWhereX(), y = platform::ConsoleWhereY();
  int n = CountAt(text, 1);
  switch (final) {
    case 'A':
      if (y - n >= 1) platform::ConsoleGotoXY(x, y - n);
      break;
    case 'B':
      if (y + n <= platform::kConsoleRows) platform::ConsoleGotoXY(x, y + n);
      break;
    case 'C':
      if (x + n <= platform::kConsoleCols) platform::ConsoleGotoXY(x + n, y);
      break;
    case 'D':
      if (x - n >= 1) platform::ConsoleGotoXY(x - n, y);
      break;
    default: {  // H, f
      int digits;
      int row = ParameterAt(text, 1, digits);
      if (row < 0) row = 1;
      size_t columnPos = digits == 2 ? 4 : 3;
      int column = text.size() <= columnPos + 1 ? 1 : CountAt(text, columnPos);
      platform::ConsoleGotoXY(column, row);
      break;
    }
  }
}

void CarryOut(std::uint8_t& fore, std::uint8_t& back) {
  InterpreterState& s = TheInterpreter();
  char final = s.EscText.back();
  switch (final) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'f':
      CarryOutCursor(final);
      break;
    case 'K': case 'k':
      platform::ConsoleClrEol();
      break;
    case 's':
      s.SavedX = platform::ConsoleWhereX();
      s.SavedY = platform::ConsoleWhereY();
      break;
    case 'u':
      platform::ConsoleGotoXY(s.SavedX, s.SavedY);
      break;
    case 'J': case 'm':
      CarryOutColour(fore, back);
      break;
    default:  // a sequence the console cannot carry out is shown as text
      platform::ConsoleWriteText(s.EscText);
      platform::ConsoleWriteText("\r\n");
      break;
  }
}

bool IsFinal(unsigned char c, bool textPath) {
  switch (c) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'J': case 'K':
    case 'f': case 'k': case 'm': case 's': case 'u': case 14:
      return true;
    case 'n':
      return !textPath;
    default:
      return false;
  }
}

void Feed(unsigned char c, bool textPath, std::uint8_t& fore, std::uint8_t& back) {
  InterpreterState& s = TheInterpreter();
  if (c == 12) {
    platform::ConsoleClrScr();
    return;
  }
  if (c == 9) {
    do {
      platform::ConsoleWriteChar(' ');
    } while (platform::ConsoleWhereX() % 8 != 0);
    return;
  }
  if (c == 27) {
    s.InEscape = s.EscJustSeen = true;
    return;
  }
  if (!s.InEscape) {
    platform::ConsoleWriteChar(c);
    return;
  }
  if (s.EscJustSeen && c != '[') {
    s.Bold = s.Blink = s.InEscape = false;
    s.EscText.clear();
    platform::ConsoleWriteChar(27);
    return;
  }
  s.EscJustSeen = false;
  if (s.EscText.size() < 255) s.EscText.push_back(static_cast<char>(c));
  if (c == 13) {
    s.InEscape = false;
    s.EscText.clear();
    return;
  }
  if (IsFinal(c, textPath)) {
    s.InEscape = false;
    CarryOut(fore, back);
    s.EscText.clear();
  }
}

}  // namespace

InterpreterState& TheInterpreter() {
  static InterpreterState state;
  return state;
}

void ResetInterpreter() { TheInterpreter() = InterpreterState{}; }

void InterpretChar(unsigned char c, std::uint8_t& fore, std::uint8_t& back) {
  Feed(c, false, fore, back);
}

void InterpretText(std::string_view text, std::uint8_t& fore, std::uint8_t& back) {
  for (unsigned char c : text) Feed(c, true, fore, back);
}

void HideCursor() { platform::ConsoleShowCursor(false); }
void NormalCursor() { platform::ConsoleShowCursor(true); }

}  // namespace term
