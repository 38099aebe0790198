// Terminal input bytes into DOS key codes. A byte 0xFF in the input stands
// for the escape wait running out at that point.
#include <cstdint>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::KeyDecoder decoder;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF)
      platform::DecoderTimeout(decoder);
    else
      platform::DecoderFeed(decoder, data[i]);
    // The pending sequence stays short whatever arrives.
    if (decoder.pending.size() > 64) __builtin_trap();
  }
  platform::DecoderTimeout(decoder);
  if (platform::DecoderHasPending(decoder)) __builtin_trap();
  return 0;
}
