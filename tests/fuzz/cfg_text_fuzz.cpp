// veldrix-cfg's text reader. Whatever text builds must dump and build back
// to the same file, byte for byte.
#include <cstdint>
#include <string>

#include "tools/cfg/cfg_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size), bytes, error;
  if (!cfgtool::BuildConfig(text, bytes, error)) return 0;
  std::string dumped, again;
  if (!cfgtool::DumpConfig(bytes, dumped, error)) __builtin_trap();
  if (!cfgtool::BuildConfig(dumped, again, error) || again != bytes) __builtin_trap();
  return 0;
}
