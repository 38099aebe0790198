// Plain console output of the companion programs (exitart, the upgraders,
// exitcfg's closing text): CP437 text in PC colours. Every write lands in
// the virtual console, the model tests read; once started, it is also
// echoed to standard output as ANSI colours with CP437 shown as UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct PlainTerminal {
  bool echo = false;
  int shownAttr = -1;  // the attribute the terminal was last told; -1 = unknown
  // Where the echo goes; standard output unless a test captures it.
  std::function<void(const std::string&)> out;
};

PlainTerminal& ThePlainTerminal();
void PlainTerminalReset();  // echo off, output to standard output

void PlainTerminalStart();  // echo from now on
// Puts the terminal's colours back to its own defaults; echo off.
void PlainTerminalStop();

// Writes at the cursor and moves it, CR, LF and BEL as the console does.
void PlainWrite(unsigned char attr, std::string_view cp437);
// Writes at the cursor as into video memory: the cursor stays where it was.
void PlainWriteInPlace(unsigned char attr, std::string_view cp437);

// The SGR sequence that selects a PC attribute (foreground 0-15,
// background 0-7, bit 7 blink); background 0 is the terminal's own.
std::string AnsiForAttr(unsigned char attr);

}  // namespace platform
