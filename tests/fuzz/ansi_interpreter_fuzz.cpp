// The local screen's ANSI interpreter on any byte stream the door or a
// sysop's screen file may send it.
#include <cstdint>
#include <string_view>

#include "door/term/local_screen.h"
#include "platform/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ConsoleReset();
  term::ResetInterpreter();
  std::uint8_t fore = 7, back = 0;
  term::InterpretText(std::string_view(reinterpret_cast<const char*>(data), size), fore, back);
  // A PC attribute: colour 0-15 with the blink bit 128, background 0-7.
  if ((fore & 0x7F) > 15 || back > 7) __builtin_trap();
  return 0;
}
