#include "tools/exitart/random_pick.h"

#include "platform/clock.h"

namespace exitart {

namespace {
RandomState state;
}

RandomState& TheRandom() { return state; }

void SeedRandom(std::uint32_t seed) { state.engine.seed(seed); }

void SeedRandomFromClock() {
  platform::DateTime t = platform::Now();
  // In 64 bits: the date and time in hundredths overflow an int.
  std::uint64_t hundredths =
      ((((static_cast<std::uint64_t>(t.year) * 12 + t.month) * 31 + t.day) * 24 + t.hour) * 60 +
       t.minute) * 6000 + t.second * 100 + t.hundredths;
  std::uint32_t seed = static_cast<std::uint32_t>(hundredths ^ (hundredths >> 32));
  seed ^= static_cast<std::uint32_t>(platform::CurrentClock().MonotonicMs());
  SeedRandom(seed);
}

int RandomNumber(int n) {
  if (n < 1) return 1;
  std::uniform_int_distribution<int> pick(1, n);
  return pick(state.engine);
}

}  // namespace exitart
