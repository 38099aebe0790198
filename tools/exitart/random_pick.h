// The generator's one source of random choices (template and entries), so
// that a test can fix the seed.
#pragma once

#include <cstdint>
#include <random>

namespace exitart {

struct RandomState {
  std::mt19937 engine{1};
};

RandomState& TheRandom();
void SeedRandom(std::uint32_t seed);
void SeedRandomFromClock();  // from the current clock's date and time
int RandomNumber(int n);     // uniform in 1..n; 1 when n < 1

}  // namespace exitart
