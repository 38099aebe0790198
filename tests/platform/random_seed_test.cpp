// The generator's start-up seed: the clock, or a fixed number the sysop
// (or scripts/main-screen-picture.sh) gives in VELDRIX_RANDOM_SEED.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/random.h"
#include "platform/clock.h"
#include "tests/support/scoped_env.h"

namespace {

struct SeedCase {
  const char* name;
  std::optional<std::string> value;  // VELDRIX_RANDOM_SEED; unset when empty
  std::optional<std::uint32_t> seed;  // the seed; from the clock when empty
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.name; }

class RandomSeed : public testing::TestWithParam<SeedCase> {
 protected:
  void SetUp() override {
    clock_.Set(2027, 1, 2, 18, 41, 39);
    platform::InstallClock(&clock_);
  }
  void TearDown() override {
    platform::InstallClock(nullptr);
    platform::ResetRandom();
  }

  testsupport::ScopedEnv env;
  platform::VirtualClock clock_;
};

TEST_P(RandomSeed, ANumberInTheEnvironmentSeedsInsteadOfTheClock) {
  const SeedCase& c = GetParam();
  if (c.value)
    env.Set("VELDRIX_RANDOM_SEED", *c.value);
  else
    env.Unset("VELDRIX_RANDOM_SEED");
  // 18:41:39.00 packed as the DOS clock gives it.
  const std::uint32_t fromClock = (18u << 24) | (41u << 16) | (39u << 8);
  platform::SeedRandom(12345);
  platform::Randomize();
  EXPECT_EQ(platform::TheRandom().Seed, c.seed.value_or(fromClock));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomSeed,
    testing::Values(SeedCase{"Unset", std::nullopt, std::nullopt},
                    SeedCase{"ANumber", "4242", 4242u},
                    SeedCase{"Zero", "0", 0u},
                    SeedCase{"TheLargest", "4294967295", 4294967295u},
                    SeedCase{"Empty", "", std::nullopt},
                    SeedCase{"NoNumber", "lots", std::nullopt},
                    SeedCase{"TrailingText", "42x", std::nullopt},
                    SeedCase{"Negative", "-1", std::nullopt},
                    SeedCase{"PastThirtyTwoBits", "4294967296", std::nullopt}),
    [](const testing::TestParamInfo<SeedCase>& info) { return std::string(info.param.name); });

}  // namespace
