#include "tools/frame/colour_writer.h"

#include "platform/plain_terminal.h"

namespace exitart {

namespace {
ColourWriter writer;

void Put(int colour, std::string_view text) {
  writer.colour = colour;
  platform::PlainWrite(static_cast<unsigned char>(colour), text);
}
}  // namespace

ColourWriter& TheColourWriter() { return writer; }
void ColourWriterReset() { writer = ColourWriter{}; }

int TintColour(unsigned char c) {
  if (c == ' ') return -1;
  if (c >= 'a' && c <= 'z') return 15;
  if (c >= 'A' && c <= 'Z') return 7;
  if (c >= '0' && c <= '9') return 11;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c < 0x20) return 4;
  return 9;
}

void WriteTinted(std::string_view text) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '|') {
      WriteLineBreak();
      continue;
    }
    int colour = TintColour(c);
    Put(colour < 0 ? writer.colour : colour, std::string_view(&ch, 1));
  }
  writer.colour = kLightGreen;
}

void WriteColoured(int colour, std::string_view text) { Put(colour, text); }

void WriteLineBreak() { Put(writer.colour, "\r\n"); }

}  // namespace exitart
