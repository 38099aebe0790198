#include "platform/random.h"

#include <charconv>
#include <string>

#include "platform/clock.h"
#include "platform/environment.h"

namespace platform {

RandomState& TheRandom() {
  static RandomState state;
  return state;
}

void ResetRandom() { TheRandom() = RandomState{}; }

void SeedRandom(std::uint32_t seed) { TheRandom().Seed = seed; }

void Randomize() {
  const std::string fixed = GetEnv("VELDRIX_RANDOM_SEED");
  std::uint32_t seed = 0;
  const char* end = fixed.data() + fixed.size();
  const std::from_chars_result read = std::from_chars(fixed.data(), end, seed);
  if (!fixed.empty() && read.ec == std::errc{} && read.ptr == end &&
      fixed.find_first_not_of("0123456789") == std::string::npos) {
    SeedRandom(seed);
    return;
  }
  DateTime t = Now();
  // Hours, minutes, seconds and hundredths packed as the DOS clock gives them.
  SeedRandom(static_cast<std::uint32_t>(((t.hour << 8 | t.minute) << 16) |
                                        (t.second << 8 | t.hundredths)));
}

int Random(int n) {
  RandomState& state = TheRandom();
  state.Seed = state.Seed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(state.Seed) * static_cast<std::uint32_t>(n)) >> 32);
}

}  // namespace platform
