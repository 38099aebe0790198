#include "platform/plain_terminal.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/stderr_writer.h"

namespace platform {

namespace {

PlainTerminal plain;

void Emit(const std::string& bytes) {
  if (plain.out)
    plain.out(bytes);
  else
    WriteStdout(bytes);
}

void EchoAttr(unsigned char attr, std::string& bytes) {
  if (plain.shownAttr == attr) return;
  bytes += AnsiForAttr(attr);
  plain.shownAttr = attr;
}

}  // namespace

PlainTerminal& ThePlainTerminal() { return plain; }

void PlainTerminalReset() { plain = PlainTerminal{}; }

void PlainTerminalStart() {
  plain.echo = true;
  plain.shownAttr = -1;
}

void PlainTerminalStop() {
  if (plain.echo && plain.shownAttr != -1) Emit("\x1b[0m");
  plain.echo = false;
  plain.shownAttr = -1;
}

std::string AnsiForAttr(unsigned char attr) {
  // PC colours count blue, green, cyan, red...; ANSI counts red, green, yellow, blue...
  static const int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fore = attr & 0x0F, back = (attr >> 4) & 0x07;
  std::string sgr = "\x1b[0;";
  sgr += std::to_string((fore < 8 ? 30 : 90) + kAnsiOf[fore & 7]);
  sgr += ";";
  sgr += back == 0 ? "49" : std::to_string(40 + kAnsiOf[back]);
  if (attr & 0x80) sgr += ";5";
  return sgr + "m";
}

void PlainWrite(unsigned char attr, std::string_view cp437) {
  ConsoleSetAttr(attr);
  ConsoleWriteText(cp437);
  if (!plain.echo || cp437.empty()) return;
  std::string bytes;
  EchoAttr(attr, bytes);
  bytes += Cp437ToUtf8(cp437);
  Emit(bytes);
}

void PlainWriteInPlace(unsigned char attr, std::string_view cp437) {
  const Console& con = TheConsole();
  ConsolePutText(con.cursorX, con.cursorY, cp437, attr);
  if (!plain.echo || cp437.empty()) return;
  std::string bytes;
  EchoAttr(attr, bytes);
  bytes += Cp437GlyphsToUtf8(cp437);
  bytes += "\x1b[" + std::to_string(cp437.size()) + "D";
  Emit(bytes);
}

}  // namespace platform
