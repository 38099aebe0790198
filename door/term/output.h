// Everything the caller sees goes through here: each write goes to the
// caller's line (raw bytes, escape sequences included) and to the local
// console, so the sysop watches the same screen. The module keeps the
// colour the caller's terminal is believed to show and turns each change
// into the shortest SGR sequence from that state.
//
// A local session's line is the port layer's local one, which takes every
// byte and never loses carrier. The local screen-off mode (the /V switch,
// TheConfig().LocalScreenOff) only leaves the sysop's presenter out: the
// console model is written all the same, since the door reads positions
// back from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace term {

struct OutputState {
  bool operator==(const OutputState&) const = default;
  std::uint8_t CurrentFore = 7;  // 0-31; the interpreter may leave 128 + colour
  std::uint8_t CurrentBack = 0;
  std::uint16_t LocalFore = 7;
  std::uint16_t LocalBack = 0;
  bool LocalAnsi = false;  // local text goes through the ANSI interpreter
  bool PortOpen = false;
};

OutputState& TheOutput();
void ResetOutput();

// Strings longer than 255 bytes are cut at 255.
void SendText(std::string_view s);
void SendLine(std::string_view s);
void SendChar(unsigned char c);
void SendRemote(std::string_view s);

void SetFore(int colour);
void SetBack(int colour);
void SetColour(int fore, int back);
void SetLocalFore(int colour);
void SetLocalBack(int colour);
// Sends ESC[0m and believes the caller's terminal shows light grey on black.
// The belief is set here because with the local screen off nothing
// interprets the sequence, and the next colour change could be skipped.
void SendColourReset();
// Believes light grey on black without sending anything: the terminal's
// colours before the door has sent any.
void AssumeDefaultColours();
// Whether local text goes through the ANSI interpreter (an ANSI screen
// file, a remote caller's escape sequences) or is written as it stands.
void SetLocalAnsi(bool on);
// Writes text to the local console alone, its escape sequences read as the
// caller's terminal would read them.
void ShowLocalOnly(const std::string& text);
// The escape sequence SetFore, SetBack or SetColour would send from the
// given believed state; empty when nothing would be sent.
std::string ForeSequence(int colour, int currentFore, int currentBack);
std::string ColourSequence(int fore, int back, int currentFore, int currentBack);

void GotoXY(int x, int y);
// Column 1 of row y, in the fewest bytes (ESC [ y H). After a row drawn to
// its 80th column this is how the next row starts: an ANSI-BBS terminal
// has wrapped already, xterm waits for the next character, and a terminal
// wider than 80 columns does not wrap at all.
void GotoRowStart(int y);
void ClearScreen();
void ClearEol();
void CursorRight(int n);
void CursorLeft(int n);

void SendTinted(std::string_view s);
void SendShimmer(std::string_view s);
// The title of row 1 without its leading blank. It reaches column 58 when
// written from column 2, so it covers the search-mode line
// ("SEARCH MODE - Press [ESC] to return." from column 23) completely.
inline const char* const kTitleText =
    "ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards";

// Clears the screen and draws row 1 (the title, or the search-mode line
// while a search is shown) over the shimmering rule of row 2.
void ShowHeader(bool searchMode);
// The title line less its leading blank, drawn over the search-mode line
// that stood at row 1 when the full list comes back.
void ShowTitleLine();
void ShowRule();

bool ReadRemoteKey(unsigned char& c);

// Opens the session's line (PortInit then PortSetSpeed); returns PortReady.
bool PortAcquire();
void PortRelease();
void PurgeSerial();
// Runs once as the program ends, however it ends (install it with
// platform::AddExitProc during start-up).
void TerminalExitHook();

}  // namespace term
