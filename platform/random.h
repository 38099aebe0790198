// The program's one pseudo-random generator: a 32-bit linear congruential
// generator (seed * 134775813 + 1), drawing Random(n) from the high bits.
// The shimmer, the ticker's choices and the unscrambling of the ticker's
// texts share it; the build-time scrambler uses this same code, so the
// stored texts come back exactly.
#pragma once

#include <cstdint>

namespace platform {

struct RandomState {
  bool operator==(const RandomState&) const = default;
  std::uint32_t Seed = 0;
};

RandomState& TheRandom();
void ResetRandom();  // seed 0

void SeedRandom(std::uint32_t seed);
// Seeds from the current clock, as the program does at start-up; a number
// (0 to 4294967295) in VELDRIX_RANDOM_SEED seeds instead, so that every run
// draws the same shimmer and ticker (scripts/main-screen-picture.sh draws a
// picture that stays the same until the screens change).
void Randomize();
// Uniform 0 .. n-1; 0 when n is 0.
int Random(int n);

}  // namespace platform
