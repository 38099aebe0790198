#include "platform/random.h"

#include "platform/clock.h"

namespace platform {

RandomState& TheRandom() {
  static RandomState state;
  return state;
}

void ResetRandom() { TheRandom() = RandomState{}; }

void SeedRandom(std::uint32_t seed) { TheRandom().Seed = seed; }

void Randomize() {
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
